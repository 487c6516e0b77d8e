/*
 * Holds the two lighting globals; a Scope saves what was handed down before it and puts that back
 * when destroyed, so nested scopes unwind innermost first.
 */
#include "graphics/MeshLighting.h"

MeshLighting g_MeshLighting;
D3DLIGHT9 g_EffectLight;

const D3DLIGHT9* MeshLighting::Lights(u32 u32Count) const
{
    return m_pLights && m_pLights->size() >= u32Count ? m_pLights->data() : nullptr;
}

MeshLighting::Scope::Scope(const std::vector<D3DLIGHT9>& lights, const D3DXVECTOR4& celShadeBaseColor)
    : m_Previous(g_MeshLighting)
{
    g_MeshLighting = {&lights, &celShadeBaseColor};
}

MeshLighting::Scope::~Scope()
{
    g_MeshLighting = m_Previous;
}
