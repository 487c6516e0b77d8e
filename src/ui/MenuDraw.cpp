// A menu's picture: decoration and tiles, the selector, then the options on
// top.

#include "ui/Menu.h"

namespace
{
// By what the element shows, as its own drawing and the HUD choose: an
// element given a mesh and a font was set up as a text but shows the mesh.
bool IsMesh(const CScreenSpaceController& element)
{
    return element.GetDrawnKind() == SSC_MESH;
}

// Moves the element's animated values, then draws it unless it is hidden.
void DrawElement(CScreenSpaceController& element, bool bSetStates)
{
    element.UpdateInterpolators();
    if (element.m_Color.a >= 0.0f)
    {
        element.Draw(bSetStates);
    }
}
} // namespace

void CMenu::Draw()
{
    DrawElements();
    DrawSelector();
    DrawOptions();
}

void CMenu::DrawElements()
{
    // All flat elements under one sprite, then all meshes under one set of
    // screen-space 3D states: a mosaic has thousands of tiles.
    CScreenSpaceController::BeginStates(SSC_IMAGE);
    for (CScreenSpaceController* pElement : m_Elements)
    {
        if (!IsMesh(*pElement))
        {
            DrawElement(*pElement, false);
        }
    }
    CScreenSpaceController::EndStates(SSC_IMAGE);
    CScreenSpaceController::BeginStates(SSC_MESH);
    for (CScreenSpaceController* pElement : m_Elements)
    {
        if (IsMesh(*pElement))
        {
            DrawElement(*pElement, false);
        }
    }
    CScreenSpaceController::EndStates(SSC_MESH);
}

void CMenu::DrawSelector()
{
    if (m_Selector.m_bInit)
    {
        DrawElement(m_Selector, true);
    }
}

void CMenu::DrawOptions()
{
    CScreenSpaceController::BeginStates(SSC_IMAGE);
    for (u32 u32Option = 0; u32Option < m_Options.size(); ++u32Option)
    {
        m_Options[u32Option]->Draw(u32Option == m_u32Selection);
    }
    CScreenSpaceController::EndStates(SSC_IMAGE);
}
