// Playing a sound in a frame, as a level object does: take the sound's next
// voice, place it and play it, with the listener moved to the player. It must
// allocate nothing. The output is a loopback device mixing one frame's worth
// of samples per iteration, so voices end and come round again as in a game.
#include "AllocationCounter.h"

#include "core/AssetRegistry.h"
#include "core/PackedFile.h"
#include "platform/dsound8/DSoundOutput.h"
#include "platform/win32/PathResolver.h"
#include "sound/Sound3D.h"
#include "sound/SoundBuffer3D.h"
#include "sound/SoundFile.h"
#include "sound/SoundSystem.h"
#include "zippack/ZipWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr u32 SAMPLE_RATE = 22050;
// A frame at 60 frames a second.
constexpr u32 FRAMES_PER_UPDATE = SAMPLE_RATE / 60;

std::string Le32(u32 u32Value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<char>((u32Value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// A quarter of a second of 16-bit mono tone.
std::string ToneWave()
{
    std::string data;
    for (u32 i = 0; i < SAMPLE_RATE / 4; ++i)
    {
        const auto s16Sample = static_cast<s16>(8000.0 * std::sin(i * 0.1));
        data += static_cast<char>(s16Sample & 0xFF);
        data += static_cast<char>((s16Sample >> 8) & 0xFF);
    }
    const std::string format = std::string("\x01\0\x01\0", 4) + Le32(SAMPLE_RATE) + Le32(2 * SAMPLE_RATE) +
                               std::string("\x02\0\x10\0", 4);
    const std::string chunks = "fmt " + Le32(16) + format + "data" + Le32(static_cast<u32>(data.size())) + data;
    return "RIFF" + Le32(static_cast<u32>(4 + chunks.size())) + "WAVE" + chunks;
}

// The sound scripts and archive in a folder of their own, worked from.
class CSoundFolder
{
public:
    CSoundFolder()
        : m_OldDirectory(std::filesystem::current_path()),
          m_Directory(std::filesystem::temp_directory_path() / ("sound_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_Directory / "Scripts");
        std::filesystem::current_path(m_Directory);
        CZipWriter writer;
        writer.AddEntry("tone.wav", ToneWave());
        writer.WriteFile("Sounds.zip");
        std::ofstream("Scripts/SoundFiles.qs") << "SoundFile tone { asset_type game Filename \"tone.wav\" }\n";
        std::ofstream("Scripts/Sound3Ds.qs")
            << "Sound3D step { asset_type game SoundFile tone NumBuffers 4 DefaultVolume 0.5 }\n";
        FlushPathCache();
    }

    ~CSoundFolder()
    {
        std::filesystem::current_path(m_OldDirectory);
        std::filesystem::remove_all(m_Directory);
        FlushPathCache();
    }

private:
    std::filesystem::path m_OldDirectory;
    std::filesystem::path m_Directory;
};

void BM_PlaySound3DInAFrame(benchmark::State& state)
{
    CSoundFolder folder;
    SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
    if (!g_Sound.Init(true))
    {
        state.SkipWithError("no loopback sound device");
        return;
    }
    SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
    g_SoundsPack.Open("Sounds.zip");
    LoadAssetFile<CSoundFile>("Scripts/SoundFiles.qs", g_AssetRegistry);
    LoadAssetFile<CSound3D>("Scripts/Sound3Ds.qs", g_AssetRegistry);
    CSound3D* pSound = nullptr;
    FindAsset<CSound3D>(g_AssetRegistry, "step", pSound, true);

    std::vector<float> mix(2 * FRAMES_PER_UPDATE);
    D3DXVECTOR3 vPlayer(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 vAtPlayer(0.0f, 0.0f, 0.0f);
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state)
    {
        vPlayer.x += 0.5f;
        g_Sound.SetListenerPosition(&vPlayer);
        CSoundBuffer3D* pVoice = static_cast<CSoundBuffer3D*>(pSound->GetNextBuffer());
        pVoice->Play();
        pVoice->SetPosition(&vAtPlayer);
        RenderDirectSoundLoopback(g_Sound.GetDS(), mix.data(), FRAMES_PER_UPDATE);
    }
    CheckNoAllocations(state, allocationsBefore);

    g_AssetRegistry.Clear();
    g_SoundsPack.Close();
    g_Sound.Release();
}
BENCHMARK(BM_PlaySound3DInAFrame)->Unit(benchmark::kMicrosecond);
} // namespace
