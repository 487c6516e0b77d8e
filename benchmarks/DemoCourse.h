#pragma once
// The staged demo level's course for benchmarks that move objects on it: the
// path of "Levels/demo" with the floor and wall data of the course mesh,
// and a current level with the demo's gravity and drag.

#include "core/DataBuffer.h"
#include "core/PackedFile.h"
#include "platform/d3dx9/XFileParser.h"
#include "world/BSpline.h"
#include "world/Level.h"

#include <memory>
#include <string>

// The course's triangles, fanned from each face's first corner, as the
// level sees them (its frame places it as it is).
inline void AppendTriangles(const XMesh& mesh, PolygonList& triangles)
{
    size_t first = 0;
    for (const u32 u32Corners : mesh.m_FaceSizes)
    {
        const D3DXVECTOR3& a = mesh.m_Positions[mesh.m_FaceIndices[first]];
        for (u32 i = 1; i + 1 < u32Corners; ++i)
        {
            Polygon polygon;
            polygon.m_Vertices[0] = a;
            polygon.m_Vertices[1] = mesh.m_Positions[mesh.m_FaceIndices[first + i]];
            polygon.m_Vertices[2] = mesh.m_Positions[mesh.m_FaceIndices[first + i + 1]];
            const D3DXVECTOR3 ab = polygon.m_Vertices[1] - a;
            const D3DXVECTOR3 ac = polygon.m_Vertices[2] - a;
            D3DXVec3Cross(&polygon.m_Normal, &ab, &ac);
            D3DXVec3Normalize(&polygon.m_Normal, &polygon.m_Normal);
            triangles.push_back(polygon);
        }
        first += u32Corners;
    }
}

inline void AppendFrame(const XFrame& frame, PolygonList& triangles)
{
    for (const XMesh& mesh : frame.m_Meshes)
    {
        AppendTriangles(mesh, triangles);
    }
    for (const XFrame& child : frame.m_Children)
    {
        AppendFrame(child, triangles);
    }
}

// The staged demo level: its path with the contour data of its course.
struct DemoCourse
{
    PolygonList m_Triangles;
    CBSpline m_Path;
    bool m_bReady = false;

    DemoCourse()
    {
        CPackedFile archive;
        archive.Open(std::string(GAME_RUN_DIR) + "/Meshes.zip");
        const u32 u32Size = archive.GetFileSize("course.x");
        if (u32Size == 0)
        {
            return;
        }
        std::unique_ptr<char[]> pBytes(archive.GetFile("course.x"));
        XFileData data;
        if (FAILED(ParseXFile(pBytes.get(), u32Size, data, nullptr)))
        {
            return;
        }
        for (const XFrame& frame : data.m_Frames)
        {
            AppendFrame(frame, m_Triangles);
        }
        CDataBuffer buffer;
        if (!buffer.Load((std::string(GAME_RUN_DIR) + "/Levels/demo/path.qs").c_str(), ":,\t ", "") ||
            !m_Path.Init(buffer))
        {
            return;
        }
        m_Path.GenerateWallData(m_Triangles);
        m_Path.GenerateHeightData(m_Triangles);
        m_bReady = true;
    }
};

inline DemoCourse& Course()
{
    static DemoCourse s_Course;
    return s_Course;
}

struct DemoLevel
{
    CLevel m_Level;
    DemoLevel()
    {
        m_Level.m_Gravity.m_vForce = D3DXVECTOR3(0.0f, -400.0f, 0.0f);
        m_Level.m_Drag.m_vForce = D3DXVECTOR3(-20.0f, 0.0f, 0.0f);
        g_pCurrentLevel = &m_Level;
    }
    ~DemoLevel() { g_pCurrentLevel = nullptr; }
};

