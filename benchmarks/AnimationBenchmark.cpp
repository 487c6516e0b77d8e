// The ".x" reader on the demo player mesh, against a memchr scan of the same
// bytes; and a frame of animation: a controller blending two tracks over a
// 30-bone hierarchy, then every frame's combined matrix computed again.
#include "FrameCounters.h"

#include "core/PackedFile.h"
#include "platform/d3dx9/ID3DXAnimationController.h"
#include "platform/d3dx9/ID3DXAnimationSet.h"
#include "platform/d3dx9/XFileParser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The staged demo's player mesh, with its skin and seven animation sets.
const std::string& PlayerFile()
{
    // Read once, on the first call, by the lambda. If the archive has no player.x (size 0), the
    // text stays empty, and BM_ParsePlayerMesh skips on that.
    static const std::string s_Text = [] {
        CPackedFile archive;
        archive.Open(std::string(GAME_RUN_DIR) + "/Meshes.zip");
        const u32 u32Size = archive.GetFileSize("player.x");
        std::string text;
        if (u32Size > 0)
        {
            char* pBytes = archive.GetFile("player.x");
            text.assign(pBytes, u32Size);
            // The archive's buffer belongs to the caller and is freed once it has been copied into
            // the string.
            delete[] pBytes;
        }
        return text;
    }();
    return s_Text;
}

void BM_ParsePlayerMesh(benchmark::State& state)
{
    const std::string& text = PlayerFile();
    if (text.empty())
    {
        state.SkipWithError("no staged player.x");
        return;
    }
    for (auto _ : state)
    {
        // A fresh XFileData each pass, so filling it and tearing it down are timed along with the
        // parse.
        XFileData data;
        benchmark::DoNotOptimize(ParseXFile(text.data(), text.size(), data, nullptr));
    }
    // Throughput is the whole file once per pass. For example, 1,000 passes over a 200,000-byte
    // file report 200,000,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParsePlayerMesh)->Unit(benchmark::kMicrosecond);

void BM_MemchrScanPlayerMesh(benchmark::State& state)
{
    const std::string& text = PlayerFile();
    for (auto _ : state)
    {
        size_t lines = 0;
        const char* pEnd = text.data() + text.size();
        // memchr is given only the bytes left. ++p steps past the newline just found, and the loop
        // ends when memchr finds none. Empty text gives a length of 0, so the count is 0.
        for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', pEnd - p))); ++p)
        {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MemchrScanPlayerMesh)->Unit(benchmark::kMicrosecond);

constexpr int BONES = 30;

struct Bone
{
    std::string m_Name;
    int m_s32Parent;
    D3DXMATRIX m_Local;
    D3DXMATRIX m_Combined;
};

// A set that swings every bone about its own axis with five keys a second,
// and moves and scales it a little.
ID3DXAnimationSet* MakeSet(const char* pName, float fSwing, const std::vector<Bone>& bones)
{
    ID3DXAnimationSet* pSet = nullptr;
    // At 4,800 ticks a second, the keys at 0, 1200, ... 4800 ticks span one second. There is one
    // animation per bone.
    D3DXCreateKeyframedAnimationSet(pName, 4800, D3DXPLAY_LOOP, BONES, &pSet);
    for (int b = 0; b < BONES; ++b)
    {
        D3DXKEY_VECTOR3 scale[5];
        D3DXKEY_QUATERNION rotation[5];
        D3DXKEY_VECTOR3 translation[5];
        // The axis's y is 0, 1 or 2 by b % 3, so neighbouring bones swing about different axes.
        const D3DXVECTOR3 axis(1, static_cast<float>(b % 3), 0.5f);
        for (int k = 0; k < 5; ++k)
        {
            const float fTime = 1200.0f * static_cast<float>(k);
            scale[k] = {fTime, D3DXVECTOR3(1, 1 + 0.01f * static_cast<float>(k), 1)};
            // The angle is fSwing · sin(k). For the walk set at k = 1, that is 0.5 · sin(1) ≈ 0.42
            // radians.
            D3DXQuaternionRotationAxis(&rotation[k].Value, &axis, fSwing * std::sin(static_cast<float>(k)));
            rotation[k].Time = fTime;
            translation[k] = {fTime, D3DXVECTOR3(0, 2 + 0.1f * static_cast<float>(k), 0)};
        }
        // Keys are registered under the bone's name, which must match the name given to
        // RegisterAnimationOutput for them to drive that bone's m_Local.
        pSet->RegisterAnimationSRTKeys(bones[b].m_Name.c_str(), 5, 5, 5, scale, rotation, translation, nullptr);
    }
    return pSet;
}

void BM_AdvanceTwoTracksAndPose30Bones(benchmark::State& state)
{
    // A spine of ten bones with two limbs of ten hanging from its fifth.
    std::vector<Bone> bones(BONES);
    for (int b = 0; b < BONES; ++b)
    {
        bones[b].m_Name = "Bone" + std::to_string(b);
        // Bone 0 is the root. Bones 10 and 20 hang from bone 4, and every other bone hangs from
        // the one before it. Each parent's index is thus lower than its child's, so the in-order
        // pass below always finds the parent's m_Combined already computed.
        bones[b].m_s32Parent = b == 0 ? -1 : b == 10 || b == 20 ? 4 : b - 1;
        // Only a starting pose: the controller writes m_Local once time advances.
        D3DXMatrixTranslation(&bones[b].m_Local, 0, 2, 0);
    }
    ID3DXAnimationController* pController = nullptr;
    // Room for 30 outputs, 2 sets, 2 tracks and 30 keyed events.
    D3DXCreateAnimationController(BONES, 2, 2, 30, &pController);
    for (Bone& bone : bones)
    {
        // The controller keeps pointers to the m_Local fields inside the vector, so bones must not
        // grow or reallocate after this.
        pController->RegisterAnimationOutput(bone.m_Name.c_str(), &bone.m_Local, nullptr, nullptr, nullptr);
    }
    for (UINT u32Track = 0; u32Track < 2; ++u32Track)
    {
        ID3DXAnimationSet* pSet = MakeSet(u32Track == 0 ? "walk" : "run", u32Track == 0 ? 0.5f : 1.2f, bones);
        pController->RegisterAnimationSet(pSet);
        pController->SetTrackAnimationSet(u32Track, pSet);
        pController->SetTrackEnable(u32Track, TRUE);
        pController->SetTrackWeight(u32Track, u32Track == 0 ? 0.6f : 0.4f);
        // The controller's registration holds the set. This drops only the reference from
        // creation.
        pSet->Release();
    }
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 100, 0, 0);
    // Each iteration advances one 60th of a second.
    const double dStep = 1.0 / 60.0;
    const CFrameCounters counters;
    for (auto _ : state)
    {
        // A cross-fade keyed now and then, as a display object switches sets.
        if (pController->GetTime() > 10.0)
        {
            pController->ResetTime();
            pController->UnkeyAllTrackEvents(0);
            pController->UnkeyAllTrackEvents(1);
            pController->KeyTrackWeight(0, 0.2f, 0.0, 0.25, D3DXTRANSITION_EASEINEASEOUT);
            pController->KeyTrackWeight(1, 0.8f, 0.0, 0.25, D3DXTRANSITION_EASEINEASEOUT);
        }
        pController->AdvanceTime(dStep, nullptr);
        for (Bone& bone : bones)
        {
            // Row-vector order, as in D3DX: the local matrix first, then the parent's combined
            // one. The root is placed by world, 100 units along x.
            bone.m_Combined = bone.m_s32Parent < 0 ? bone.m_Local * world
                                                   : bone.m_Local * bones[bone.m_s32Parent].m_Combined;
        }
        // The last bone sits at the end of a chain through its parents, so keeping it keeps the
        // whole pass.
        benchmark::DoNotOptimize(bones[BONES - 1].m_Combined);
    }
    counters.Report(state);
    // Released after the loop and the report, so the controller's outputs stay valid for every
    // frame.
    pController->Release();
}
BENCHMARK(BM_AdvanceTwoTracksAndPose30Bones)->Unit(benchmark::kMicrosecond);
} // namespace
