#include "world/BSpline.h"

#include "core/DataBuffer.h"
#include "core/FatalError.h"

#include <cfloat>
#include <cmath>

namespace
{
// The curve parameter advances by this step per sample, accumulated in f32,
// while the sample just made ends at or below the last-step limit: 500
// samples per segment, the last one ending just short of t = 1.
constexpr f32 ARC_STEP = 0.002f;
constexpr f32 ARC_LAST_STEP_LIMIT = 0.998f;

// Queries stay this far inside both ends of the path.
constexpr f32 END_MARGIN = 1.0f;

bool IsFinite(const D3DXVECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

CBSpline::CBSpline() : m_f32Length(0.0f), m_f32FallLimit(-FLT_MAX)
{
}

bool CBSpline::Clear()
{
    m_f32Length = 0.0f;
    CStdInterface::Clear();
    return false;
}

bool CBSpline::Release()
{
    CStdInterface::Clear();
    return false;
}

bool CBSpline::Init(CDataBuffer& buffer)
{
    if (!ReadBlock(buffer, "BSpline"))
    {
        return false;
    }
    BuildMidpoints();
    BuildArcTable();
    // Points far enough apart overflow the lengths between them, and a
    // length beyond any level's would make contour generation run for
    // hours; neither is a path anything could move along.
    if (!(m_f32Length <= MAX_PATH_LENGTH))
    {
        FatalError("Path \"%s\" in \"%s\" is longer than %.0f units", m_Name.c_str(), buffer.m_FileName.c_str(),
                   static_cast<double>(MAX_PATH_LENGTH));
    }
    m_bInit = true;
    m_bReady = true;
    return true;
}

bool CBSpline::ParseKeywords(CDataBuffer& buffer)
{
    if (buffer.IsToken("point"))
    {
        D3DXVECTOR3 point;
        buffer.GetVector3(point);
        // An infinite or undefined coordinate would spread through every
        // length and position measured along the path.
        if (!IsFinite(point))
        {
            FatalError("Path \"%s\" in \"%s\": point %u is not a finite number", m_Name.c_str(),
                       buffer.m_FileName.c_str(), static_cast<unsigned>(m_ControlPoints.size() + 1));
        }
        m_ControlPoints.push_back(point);
        return true;
    }
    if (buffer.IsToken("contour_source"))
    {
        m_ContourSource = buffer.GetString();
        return true;
    }
    return CAsset::ParseKeywords(buffer);
}

bool CBSpline::VerifyParsedData()
{
    // A path needs neither an asset type nor any point to be read; one with
    // fewer than three points is harmless to query (see GetPoint).
    return true;
}

void CBSpline::BuildMidpoints()
{
    m_Midpoints.clear();
    for (size_t k = 0; k + 1 < m_ControlPoints.size(); ++k)
    {
        m_Midpoints.push_back((m_ControlPoints[k] + m_ControlPoints[k + 1]) * 0.5f);
    }
}

D3DXVECTOR3 CBSpline::EvaluateSegment(u32 u32Segment, f32 t) const
{
    const D3DXVECTOR3& start = m_Midpoints[u32Segment];
    const D3DXVECTOR3& control = m_ControlPoints[u32Segment + 1];
    const D3DXVECTOR3& end = m_Midpoints[u32Segment + 1];
    const f32 s = 1.0f - t;
    const D3DXVECTOR3 a = start * s + control * t;
    const D3DXVECTOR3 b = control * s + end * t;
    return a * s + b * t;
}

void CBSpline::BuildArcTable()
{
    m_f32Length = 0.0f;
    const size_t segments = m_ControlPoints.size() >= 3 ? m_ControlPoints.size() - 2 : 0;
    for (size_t i = 0; i < segments; ++i)
    {
        const u32 u32Segment = static_cast<u32>(i);
        f32 t = 0.0f;
        f32 tNext = 0.0f;
        do
        {
            tNext = t + ARC_STEP;
            ArcSample sample;
            sample.m_First = EvaluateSegment(u32Segment, t);
            sample.m_Second = EvaluateSegment(u32Segment, tNext);
            const D3DXVECTOR3 chord = sample.m_Second - sample.m_First;
            sample.m_f32Chord = D3DXVec3Length(&chord);
            sample.m_f32Start = m_f32Length;
            sample.m_f32End = m_f32Length + sample.m_f32Chord;
            m_ArcSamples.push_back(sample);
            m_f32Length = sample.m_f32End;
            t = tNext;
        } while (tNext <= ARC_LAST_STEP_LIMIT);
    }
}

const ArcSample& CBSpline::FindArcSample(f32 x) const
{
    // The first sample that ends at or after x: on a shared boundary the
    // earlier of the two neighbours.
    size_t lo = 0;
    size_t hi = m_ArcSamples.size() - 1;
    while (lo < hi)
    {
        const size_t mid = lo + (hi - lo) / 2;
        if (x > m_ArcSamples[mid].m_f32End)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid;
        }
    }
    return m_ArcSamples[lo];
}

const FloorRecord* CBSpline::FindFloorRecord(f32 x) const
{
    size_t lo = 0;
    size_t hi = m_FloorRecords.size();
    while (lo < hi)
    {
        const size_t mid = lo + (hi - lo) / 2;
        const FloorRecord& record = m_FloorRecords[mid];
        if (x > record.m_f32End)
        {
            lo = mid + 1;
        }
        else if (x < record.m_f32Start)
        {
            hi = mid;
        }
        else
        {
            return &record;
        }
    }
    return nullptr;
}

D3DXVECTOR3 CBSpline::PointOnSample(const ArcSample& sample, f32 x)
{
    // A sample of length 0 (repeated control points) is its first point.
    const f32 u = sample.m_f32Chord > 0.0f ? 1.0f - (x - sample.m_f32Start) / sample.m_f32Chord : 1.0f;
    return sample.m_First * u + sample.m_Second * (1.0f - u);
}

void CBSpline::GetPoint(f32 x, D3DXVECTOR3* pPosition, D3DXVECTOR3* pTangent, const PolygonPtrList** ppFloorTriangles,
                        PathSample* pSample) const
{
    if (m_ArcSamples.empty())
    {
        // Fewer than three control points make no curve: every query gets
        // the one point there is, and no direction.
        if (pPosition)
        {
            *pPosition = !m_Midpoints.empty()       ? m_Midpoints[0]
                         : !m_ControlPoints.empty() ? m_ControlPoints[0]
                                                    : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        }
        if (pTangent)
        {
            *pTangent = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        }
        if (ppFloorTriangles)
        {
            *ppFloorTriangles = nullptr;
        }
        if (pSample)
        {
            *pSample = PathSample();
        }
        return;
    }

    if (x < END_MARGIN)
    {
        x = END_MARGIN;
    }
    if (x > m_f32Length - END_MARGIN)
    {
        x = m_f32Length - END_MARGIN;
    }

    // The end samples are bent less than their neighbours suggest; the third
    // from each end stands in for them, extrapolated along its chord.
    const ArcSample* pArcSample = &FindArcSample(x);
    if (pArcSample == &m_ArcSamples.front())
    {
        pArcSample = &m_ArcSamples[2];
    }
    else if (pArcSample == &m_ArcSamples.back())
    {
        pArcSample = &m_ArcSamples[m_ArcSamples.size() - 3];
    }

    if (pTangent)
    {
        *pTangent = pArcSample->m_Second - pArcSample->m_First;
    }
    if (pPosition)
    {
        *pPosition = PointOnSample(*pArcSample, x);
    }
    const FloorRecord* pFloorRecord = nullptr;
    if ((ppFloorTriangles || pSample) && !m_FloorRecords.empty())
    {
        pFloorRecord = FindFloorRecord(x);
    }
    if (ppFloorTriangles)
    {
        *ppFloorTriangles = pFloorRecord ? &pFloorRecord->m_Triangles : nullptr;
    }
    if (pSample)
    {
        pSample->m_pArcSample = pArcSample;
        pSample->m_pFloorRecord = pFloorRecord;
    }
}

f32 CBSpline::NormalizePosition(bool bClamp, f32 x) const
{
    if (bClamp)
    {
        if (x < 0.0f)
        {
            return 0.0f;
        }
        if (x > m_f32Length)
        {
            return 1.0f;
        }
    }
    return x / m_f32Length;
}
