// A shadow map in two passes: RenderShadow writes each surface's distance
// from the light into a floating-point target, RenderScene lights the scene
// with a spot light and darkens what lies behind a nearer surface. Positions
// arrive in view space (g_mWorldView); g_mViewToLightProj takes them on into
// the light's projection.
//
// The distance is measured along the light's axis and kept as a fraction of
// the light's far plane, 100 units away: a map cleared to 1 (white) holds
// nothing nearer than that. A depth after projection would crowd every
// distance beyond a few units into the last ten-thousandth below 1.

float4x4 g_mWorldView;
float4x4 g_mProj;
float4x4 g_mViewToLightProj;
float4 g_vLightPos;       // in view space
float4 g_vLightDir;       // in view space
float4 g_vLightDiffuse;
float g_fCosTheta;        // cosine of the spot light's cone
texture g_txShadow : clamp point;

technique RenderShadow
{
    pass P0
    {
        VertexShader = VShadow;
        PixelShader = PShadow;
    }
}

technique RenderScene
{
    pass P0
    {
        VertexShader = VScene;
        PixelShader = PScene;
    }
}

vertexshader VShadow
{
    out float vDepth;

    void main()
    {
        vec4 view = vec4(aPosition, 1.0) * g_mWorldView;
        gl_Position = view * g_mProj;
        vDepth = view.z;
    }
}

pixelshader PShadow
{
    const float FAR_PLANE = 100.0;
    in float vDepth;

    void main()
    {
        oColor = vec4(vDepth / FAR_PLANE, 0.0, 0.0, 1.0);
    }
}

vertexshader VScene
{
    out vec3 vView;
    out vec3 vNormal;
    out vec4 vLight;

    void main()
    {
        vec4 view = vec4(aPosition, 1.0) * g_mWorldView;
        vView = view.xyz;
        vNormal = (vec4(aNormal, 0.0) * g_mWorldView).xyz;
        vLight = view * g_mViewToLightProj;
        gl_Position = view * g_mProj;
    }
}

pixelshader PScene
{
    const float FAR_PLANE = 100.0;
    // How far behind the nearest surface a point must lie to be in its
    // shadow, so that a lit surface does not shade itself.
    const float BIAS = 0.1;
    in vec3 vView;
    in vec3 vNormal;
    in vec4 vLight;

    void main()
    {
        vec3 toLight = normalize(g_vLightPos.xyz - vView);
        float lit = max(dot(normalize(vNormal), toLight), 0.0);
        // Outside the cone there is no light.
        lit *= dot(-toLight, normalize(g_vLightDir.xyz)) > g_fCosTheta ? 1.0 : 0.0;
        // In the shadow map, x runs right and y runs down from the top.
        vec2 at = vec2(0.5, -0.5) * vLight.xy / vLight.w + vec2(0.5);
        float nearest = texture(g_txShadow, at).r * FAR_PLANE;
        // The projection's w is the distance along the light's axis.
        float shadowed = vLight.w > nearest + BIAS ? 0.0 : 1.0;
        oColor = vec4(g_vLightDiffuse.rgb * lit * shadowed, 1.0);
    }
}
