/*
 * Builds 2D sounds from "Sound2D" blocks through the shared init, giving each voice a panning
 * CSoundBuffer2D.
 */
#include "sound/Sound2D.h"

#include "sound/SoundBuffer2D.h"

CSound2D::~CSound2D()
{
    CSound2D::Release();
}

bool CSound2D::Init(CDataBuffer& buffer)
{
    return InitSound(buffer, "Sound2D");
}

bool CSound2D::Release()
{
    return ReleaseSound();
}

CSoundBuffer* CSound2D::MakeBuffer()
{
    return new CSoundBuffer2D(this);
}
