// Playing a sound in a frame, as a level object does (sound/SoundFrames.h):
// take the sound's next voice, place it and play it, with the listener moved
// to the player. It must allocate nothing. The output is a loopback device
// mixing one frame's worth of samples per iteration, so voices end and come
// round again as in a game.
#include "FrameCounters.h"
#include "sound/SoundFrames.h"
#include "sound/WaveBytes.h"
#include "support/TempDir.h"

#include "core/AssetRegistry.h"
#include "core/PackedFile.h"
#include "sound/SoundFile.h"
#include "zippack/ZipWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// A quarter of a second of tone.
std::vector<s16> Tone()
{
    std::vector<s16> samples(22050 / 4);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = static_cast<s16>(8000.0 * std::sin(static_cast<double>(i) * 0.1));
    }
    return samples;
}

void BM_PlaySound3DInAFrame(benchmark::State& state)
{
    const CTempDir folder;
    CZipWriter writer;
    writer.AddEntry("tone.wav", MonoWave(Tone()));
    writer.WriteFile("Sounds.zip");
    folder.WriteFile("Scripts/SoundFiles.qs", "SoundFile tone { asset_type game Filename \"tone.wav\" }\n");
    folder.WriteFile("Scripts/Sound3Ds.qs",
                     "Sound3D step { asset_type game SoundFile tone NumBuffers 4 DefaultVolume 0.5 }\n");

    SetDirectSoundOutput(DSOUND_OUTPUT_LOOPBACK);
    const bool bSound = g_Sound.Init(true);
    SetDirectSoundOutput(DSOUND_OUTPUT_DEVICE);
    if (!bSound)
    {
        state.SkipWithError("no loopback sound device");
        return;
    }
    g_SoundsPack.Open("Sounds.zip");
    LoadAssetFile<CSoundFile>("Scripts/SoundFiles.qs", g_AssetRegistry);
    LoadAssetFile<CSound3D>("Scripts/Sound3Ds.qs", g_AssetRegistry);
    CSound3D* pSound = nullptr;
    FindAsset<CSound3D>(g_AssetRegistry, "step", pSound, true);

    CSoundFrames frames(pSound);
    const CFrameCounters counters;
    for (auto _ : state)
    {
        frames.Frame();
    }
    counters.Report(state);

    g_AssetRegistry.Clear();
    g_SoundsPack.Close();
    g_Sound.Release();
}
BENCHMARK(BM_PlaySound3DInAFrame)->Unit(benchmark::kMicrosecond);
} // namespace
