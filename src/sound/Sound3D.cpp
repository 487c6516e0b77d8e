/*
 * Builds 3D sounds from "Sound3D" blocks through the shared init, giving each voice a positional
 * CSoundBuffer3D.
 */
#include "sound/Sound3D.h"

#include "sound/SoundBuffer3D.h"

CSound3D::~CSound3D()
{
    CSound3D::Release();
}

bool CSound3D::Init(CDataBuffer& buffer)
{
    return InitSound(buffer, "Sound3D");
}

bool CSound3D::Release()
{
    return ReleaseSound();
}

CSoundBuffer* CSound3D::MakeBuffer()
{
    return new CSoundBuffer3D(this);
}
