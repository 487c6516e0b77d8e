#pragma once
// A linear vertex fog that a level may define. Script block:
//
//     Fog <name> { asset_type level  color 0xFF808080  start 10  end 200 }
//
// "color" is 0xAARRGGBB. The level keeps its fog; nothing turns fog on, and
// every 3D render-state block keeps it off.

#include "core/Adjustable.h"
#include "core/Asset.h"
#include "core/StdInterface.h"
#include "platform/d3dx9/D3DX9Math.h"

class CFog : public CAsset, public CStdInterface, public CAdjustable
{
public:
    CFog();
    CFog(const CFog&) = delete;
    CFog& operator=(const CFog&) = delete;

    // The three values to their defaults and both flags off; the name and
    // lifetime class stay.
    bool Clear() override;

    bool Init(CDataBuffer& buffer) override;
    // Tries the asset keywords first.
    bool ParseKeywords(CDataBuffer& buffer) override;

    void RegisterAdjustables() override {}
    void UnregisterAdjustables() override {}

    // The device's fog states from the three values.
    void Apply() const;
    // Clears the target to the fog's colour.
    void ClearScreen() const;
    // Values for a fog made in code, which every release mask deletes.
    void Set(const D3DXCOLOR& color, float fStart, float fEnd);

    D3DXCOLOR m_Color;
    float m_fStart;
    float m_fEnd;
};
