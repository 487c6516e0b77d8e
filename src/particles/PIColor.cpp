/*
 * Gives each new particle its own draw from the colour range, which is reset before the optional
 * "Color" keyword, so no earlier values remain.
 */
#include "particles/PIColor.h"

#include "core/DataBuffer.h"
#include "particles/Particle.h"
#include "particles/ParticleRanges.h"

CPIColorMaker g_PIColorMaker;

bool CPIColor::ParseKeywords(CDataBuffer& buffer)
{
    m_MinColor = D3DXCOLOR();
    m_MaxColor = D3DXCOLOR();
    if (buffer.IsToken("Color"))
    {
        ParseColorRange(buffer, m_MinColor, m_MaxColor);
    }
    return true;
}

void CPIColor::Initialize(Particle& particle)
{
    particle.m_Color = DrawColor(m_MinColor, m_MaxColor);
}
