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
    out vec2 vFace;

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
        vFace = aTexCoord.xy;
        gl_Position = vec4(skinned, 1.0) * mViewProj;
    }
}

pixelshader PPaint
{
    in vec3 vNormal;
    in vec2 vFace;

    // A dark line along the edges of the faces, as the sprites have a dark
    // border of pixels. The texture coordinates run from 0 to 1 across each
    // face, so that a coordinate's distance from 0 or 1, divided by how fast
    // it changes from one pixel to the next, is the pixel's distance in
    // pixels from that edge; a face seen nearly edge-on is all line. An edge
    // whose coordinate stays inside (0.5 from corner to corner) has no line,
    // and a mesh without coordinates has none at all.
    //
    // The sprites' border colour, and the line's width in pixels: wide
    // enough to read at 640 x 480, narrow enough to leave a limb its colour.
    const vec3 OUTLINE = vec3(0.125, 0.125, 0.157);
    const float OUTLINE_PIXELS = 1.0;

    // How many pixels the pixel lies from the nearest lined edge of its face.
    float PixelsFromEdge()
    {
        vec2 perPixel = sqrt(dFdx(vFace) * dFdx(vFace) + dFdy(vFace) * dFdy(vFace));
        vec2 fromEdge = min(vFace, 1.0 - vFace);
        // A coordinate that stays still across the face draws no line.
        vec2 pixels = vec2(1e6);
        if (perPixel.x > 0.0)
            pixels.x = fromEdge.x / perPixel.x;
        if (perPixel.y > 0.0)
            pixels.y = fromEdge.y / perPixel.y;
        return min(pixels.x, pixels.y);
    }

    void main()
    {
        // How squarely the light meets the surface, 0 to 1, painted in bands.
        float facing = max(dot(normalize(vNormal), -normalize(lhtDir.xyz)), 0.0);
        vec3 band = texture(painterLookup, vec2(facing, 0.5)).rgb;
        vec3 colour = PixelsFromEdge() < OUTLINE_PIXELS ? OUTLINE : MaterialDiffuse.rgb * band;
        oColor = vec4(colour, MaterialDiffuse.a);
    }
}
