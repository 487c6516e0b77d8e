// Cel-shaded meshes: three directional lights and one point light, each
// light's strength looked up in the painter ramp (Tex0), so that light falls
// in bands, over a base colour that every surface receives.

float4x4 World;
float4x4 View;
float4x4 Proj;
float4 diffCol;              // the material's own colour
float4 diffLightCol;         // the level's cel-shading base colour
float4 light1Dir;            // directions of the level's three lights (w: range)
float4 light2Dir;
float4 light3Dir;
float4 light1Col;            // their colours
float4 light2Col;
float4 light3Col;
float4 lightPointPos;        // the effect light: its position
float4 lightPointCol;        // its colour
float lightPointAttenuation; // its linear attenuation
texture Tex0 : clamp linear;

technique TVertexAndPixelShader
{
    pass P0
    {
        VertexShader = VCel;
        PixelShader = PCel;
    }
}

vertexshader VCel
{
    out vec3 vNormal;
    out vec3 vWorld;

    void main()
    {
        vec4 world = vec4(aPosition, 1.0) * World;
        vWorld = world.xyz;
        vNormal = (vec4(aNormal, 0.0) * World).xyz;
        gl_Position = world * View * Proj;
    }
}

pixelshader PCel
{
    in vec3 vNormal;
    in vec3 vWorld;

    // A light's strength on the surface, painted in bands.
    vec3 Paint(vec3 normal, vec3 toLight, vec3 colour)
    {
        float facing = max(dot(normal, toLight), 0.0);
        return colour * texture(Tex0, vec2(facing, 0.5)).rgb;
    }

    void main()
    {
        vec3 normal = normalize(vNormal);
        vec3 light = diffLightCol.rgb;
        light += Paint(normal, -normalize(light1Dir.xyz), light1Col.rgb);
        light += Paint(normal, -normalize(light2Dir.xyz), light2Col.rgb);
        light += Paint(normal, -normalize(light3Dir.xyz), light3Col.rgb);
        vec3 offset = lightPointPos.xyz - vWorld;
        float distance = length(offset);
        float fade = 1.0 / (1.0 + lightPointAttenuation * distance);
        light += Paint(normal, offset / max(distance, 0.0001), lightPointCol.rgb) * fade;
        oColor = vec4(diffCol.rgb * min(light, vec3(1.0)), diffCol.a);
    }
}
