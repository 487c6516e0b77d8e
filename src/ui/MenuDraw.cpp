// A menu's picture: decoration and tiles, the selector, then the options on
// top.

#include "ui/Menu.h"

#include "display/RenderStates.h"

namespace
{
bool IsMesh(const CScreenSpaceController& element)
{
    return element.m_u32Kind == 0;
}

// Moves the element's animated values, then draws it unless it is hidden.
void DrawElement(CScreenSpaceController& element, bool bSetStates)
{
    element.UpdateInterpolators();
    if (element.m_a >= 0.0f)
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
    SetRSDefault();
    SetRSObject2D();
    for (CScreenSpaceController* pElement : m_Elements)
    {
        if (!IsMesh(*pElement))
        {
            DrawElement(*pElement, false);
        }
    }
    EndRSObject2D();
    CScreenSpaceController::BeginMeshStates();
    for (CScreenSpaceController* pElement : m_Elements)
    {
        if (IsMesh(*pElement))
        {
            DrawElement(*pElement, false);
        }
    }
    CScreenSpaceController::EndMeshStates();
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
    SetRSDefault();
    SetRSObject2D();
    for (u32 u32Option = 0; u32Option < m_Options.size(); ++u32Option)
    {
        m_Options[u32Option]->Draw(u32Option == m_u32Selection);
    }
    EndRSObject2D();
}
