// Skinned meshes: each vertex follows up to four bones of a palette of 26
// and is lit by the level's first light, its brightness looked up in the
// painter ramp so that the light falls in bands.
//
// mWorldMatrixArray holds, per palette entry, the bone's offset times its
// pose times the view: the palette takes a vertex straight into view space,
// and mViewProj is the projection alone. The vertex's bone indices come as
// a colour (four bytes); the last of its weights is 1 minus the others.

float4x4 mWorldMatrixArray[26];
float4x4 mViewProj;
float4 lhtDir;           // the light's direction; w holds its range
float4 MaterialDiffuse;  // the material's colour, alpha and tint applied
int CurNumBones;         // weights stored per vertex: the bones it follows, less one
texture painterLookup : clamp linear;

technique TSkin
{
    pass P0
    {
        VertexShader = VSkin;
        PixelShader = PPaint;
    }
}

vertexshader VSkin
{
    out vec3 vNormal;

    void main()
    {
        ivec4 indices = ivec4(aBlendIndices.zyxw * 255.001);
        vec4 position = vec4(aPosition, 1.0);
        vec4 normal = vec4(aNormal, 0.0);
        vec3 skinned = vec3(0.0);
        vec3 skinnedNormal = vec3(0.0);
        float last = 1.0;
        for (int i = 0; i < CurNumBones; ++i)
        {
            skinned += (position * mWorldMatrixArray[indices[i]]).xyz * aBlendWeights[i];
            skinnedNormal += (normal * mWorldMatrixArray[indices[i]]).xyz * aBlendWeights[i];
            last -= aBlendWeights[i];
        }
        skinned += (position * mWorldMatrixArray[indices[CurNumBones]]).xyz * last;
        skinnedNormal += (normal * mWorldMatrixArray[indices[CurNumBones]]).xyz * last;
        vNormal = skinnedNormal;
        gl_Position = vec4(skinned, 1.0) * mViewProj;
    }
}

pixelshader PPaint
{
    in vec3 vNormal;

    void main()
    {
        // How squarely the light meets the surface, 0 to 1, painted in bands.
        float facing = max(dot(normalize(vNormal), -normalize(lhtDir.xyz)), 0.0);
        vec3 band = texture(painterLookup, vec2(facing, 0.5)).rgb;
        oColor = vec4(MaterialDiffuse.rgb * band, MaterialDiffuse.a);
    }
}
