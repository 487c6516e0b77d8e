#pragma once
// A value carried from a start to an end by a parameter t that runs from 0
// with a speed (and an acceleration on the speed), both per second of "app"
// time: screen-space elements animate their position, size, colour and
// rotation with them. The value is (1 - t) x start + t x end, and simply the
// end once t has passed 1; the interpolator never stops by itself, so t and
// the speed keep growing until it is cleared. A negative speed (an
// acceleration below 0 gives one in time) walks t back, and the value then
// follows the same line beyond the start.
//
// Life cycle: Init (or an owner setting m_bInit) -> Set (ready) -> Start
// (active) -> Step every frame. Calls whose requirement is not met do
// nothing: the owners in the game always meet them.
//
// An interpolator can also be an asset of its own:
//
//     Interpolator <name> { start 0  end 1  speed 2  asset_type game }

#include "core/Asset.h"
#include "core/StdInterface.h"

class CInterpolator : public CStdInterface, public CAsset
{
public:
    CInterpolator();
    CInterpolator(const CInterpolator&) = default;
    CInterpolator& operator=(const CInterpolator&) = default;
    ~CInterpolator() override = default;

    // Every number, the target and both flags to zero.
    bool Clear() override;

    // A named "Interpolator" block, or a bare block of its keywords.
    bool Init(CDataBuffer& buffer) override;
    bool ParseKeywords(CDataBuffer& buffer) override;

    // Needs m_bInit; makes the interpolator ready.
    void Set(float fSpeed, float fStart, float fEnd, float fAccel);
    // Needs it ready: t = 0, the value at the start, active.
    void Start();
    // Needs it active: advances t by the frame's "app" delta and returns
    // the new value.
    float Step();
    // The value at t: the end above 1, the line through start and end
    // otherwise.
    float GetValue(float fT) const;
    // Writes the next value into the target, when there is one and the
    // interpolator is active.
    void UpdateTarget();

    // The float this interpolator drives; not owned.
    void SetTarget(float* pTarget) { m_pTarget = pTarget; }
    bool IsActive() const { return m_bActive; }

    float m_fStart;
    float m_fEnd;
    float m_fAccel;
    float m_fT;
    float m_fSpeed;
    float m_fValue;
    bool m_bActive;
    float* m_pTarget;

protected:
    // The point of the line at t, with the end above t = 1.
    float Line(float fT) const { return fT > 1.0f ? m_fEnd : (1.0f - fT) * m_fStart + fT * m_fEnd; }
};
