#pragma once
// Contact between one target object (the player) and the level objects that
// carry a drawn mesh, decided by drawing them: on a read-back frame the
// target is drawn alone into a small off-screen target under an occlusion
// query, then each candidate followed by the target under a query of its
// own. A candidate in front of the target hides some of the target's
// pixels; one that hides more than PIXEL_THRESHOLD of them touches it. The
// counts are read on the next read-back frame, interval frames later.
//
// A pass queries at most MAX_CANDIDATES candidates. When more offer
// themselves, the next pass starts with the first one that was refused, so
// that every candidate is tested within a few passes.

#include "core/StdInterface.h"
#include "core/Types.h"

#include <functional>
#include <vector>

class CLevelObject;
class IDirect3DQuery9;
class IDirect3DSurface9;

class CPixelCollision : public CStdInterface
{
public:
    static constexpr u32 MAX_CANDIDATES = 50;
    static constexpr u32 TARGET_WIDTH = 320;
    static constexpr u32 TARGET_HEIGHT = 240;
    static constexpr u32 PIXEL_THRESHOLD = 4;

    CPixelCollision();
    CPixelCollision(const CPixelCollision&) = delete;
    CPixelCollision& operator=(const CPixelCollision&) = delete;
    ~CPixelCollision();

    // No target, interval 1, no queries, not initialised; the queries are
    // forgotten, not released.
    bool Clear() override;
    // Releases the queries and the off-screen target.
    bool Release() override;

    // The queries and, once, the 320 x 240 target; false (logged, nothing
    // kept) when the device refuses one.
    bool Init(CLevelObject* pTarget, u32 u32Interval);
    // Once a frame before the objects are fed: on a read-back frame the
    // first candidate of the last pass that hides the target, else null.
    CLevelObject* Update();
    // Draws the target alone under the main query, on a read-back frame.
    void InitPass();
    // Queues the object on a read-back frame when its bounding sphere meets
    // the target's, and draws it and the target under its query.
    void AddCollision(CLevelObject* pObject);
    // Around a device reset: the queries and the target go, and the object
    // counts as uninitialised until Init runs again.
    void ReleaseQueries();
    // A fresh cycle: countdown at the interval, a pass under way, no answer,
    // no candidates.
    void Restart();
    bool Reinit() { return Init(m_pTarget, m_u32Interval); }
    // The draws of a pass, made while a level loads so that the device
    // builds what they need then and not in play: the draw given is made
    // into the target as a candidate is, then again under the main query as
    // the target is. Nothing before Init. The query's count is never read:
    // the next pass issues the query again.
    void PrepareDraws(const std::function<void()>& draw);

    CLevelObject* m_pTarget; // not owned
    u32 m_u32Interval;       // frames between read-backs
    u32 m_u32Countdown;      // frames left to the next read-back
    CLevelObject* m_pResult;
    bool m_bPassActive; // a pass is being built this frame
    std::vector<CLevelObject*> m_Candidates; // candidate i uses query i
    IDirect3DQuery9* m_pMainQuery;
    IDirect3DQuery9* m_pQueries[MAX_CANDIDATES];

    // Made once and kept across passes.
    static IDirect3DSurface9* m_pDrawSurface;

private:
    // The pixel count of an issued query, once the device has it; 0 when it
    // cannot be read.
    static u32 WaitForCount(IDirect3DQuery9* pQuery);
    // Draws into the off-screen target with a fresh depth buffer: the
    // object first (when there is one), then the target under the query.
    void DrawUnderQuery(const char* pCaller, CLevelObject* pFirst, IDirect3DQuery9* pQuery);
    // The same with draws of any kind; drawFirst returns whether it drew.
    template <class TFirst, class TUnder>
    void DrawInTarget(const char* pCaller, TFirst drawFirst, IDirect3DQuery9* pQuery, TUnder drawUnder);

    // Candidates offered in this pass (after the sphere test), and the first
    // offer this pass takes: where the last full pass stopped.
    u32 m_u32Offered;
    u32 m_u32FirstOffer;
    u32 m_u32NextFirstOffer;
};

extern CPixelCollision g_PixelCollision;
