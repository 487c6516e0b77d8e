#include "datagen/DemoMusic.h"

#include "musicwriter/MusicWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// One step of a pattern is an eighth note; 0 is a rest.
struct Tune
{
    const char* m_pFile;
    EMusicFormat m_eFormat;
    unsigned m_u32BitRate;
    double m_dBeatSeconds;
    // The lead's eighths and the bass's quarters, repeated over the tune.
    std::vector<int> m_Lead;
    std::vector<int> m_Bass;
    int m_nBars;
};

// The same noise on every run and every machine.
class CNoise
{
public:
    double Next()
    {
        m_u32State = m_u32State * 1664525u + 1013904223u;
        return static_cast<double>(m_u32State >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t m_u32State = 0x6D2B79F5u;
};

// A short fade at both ends of each note keeps the steps free of clicks.
double NoteEnvelope(double dTime, double dLength)
{
    constexpr double FADE = 0.004;
    const double dIn = dTime / FADE;
    const double dOut = (dLength - dTime) / FADE;
    const double dEdge = std::min(dIn, dOut);
    return dEdge < 1.0 ? std::max(dEdge, 0.0) : 1.0;
}

double Square(double dPhase)
{
    return dPhase < 0.5 ? 1.0 : -1.0;
}

double Triangle(double dPhase)
{
    return dPhase < 0.5 ? 4.0 * dPhase - 1.0 : 3.0 - 4.0 * dPhase;
}

// The phase of a note dTime seconds in, from 0 to 1.
double PhaseAt(int nNote, double dTime)
{
    const double dCycles = NoteFrequency(nNote) * dTime;
    return dCycles - std::floor(dCycles);
}

std::vector<float> Synthesise(const Tune& tune)
{
    const double dEighth = tune.m_dBeatSeconds / 2.0;
    const size_t steps = static_cast<size_t>(tune.m_nBars) * 8;
    const size_t stepFrames = static_cast<size_t>(dEighth * DEMO_MUSIC_RATE);
    std::vector<float> samples(2 * steps * stepFrames);
    CNoise noise;
    for (size_t step = 0; step < steps; ++step)
    {
        const int nLead = tune.m_Lead[step % tune.m_Lead.size()];
        // The bass and the hats come in after the first beat.
        const bool bBand = step >= 2;
        const int nBass = bBand ? tune.m_Bass[(step / 2) % tune.m_Bass.size()] : 0;
        const bool bHat = bBand && step % 2 == 1;
        for (size_t i = 0; i < stepFrames; ++i)
        {
            const double dTime = static_cast<double>(i) / DEMO_MUSIC_RATE;
            const double dBassTime = dTime + (step % 2) * dEighth;
            double dLead = 0.0;
            double dBass = 0.0;
            double dHat = 0.0;
            if (nLead)
            {
                dLead = 0.22 * Square(PhaseAt(nLead, dTime)) * NoteEnvelope(dTime, dEighth);
            }
            if (nBass)
            {
                dBass = 0.30 * Triangle(PhaseAt(nBass, dBassTime)) * NoteEnvelope(dBassTime, 2.0 * dEighth);
            }
            const double dNoise = noise.Next();
            if (bHat)
            {
                dHat = 0.07 * dNoise * std::exp(-dTime / 0.02);
            }
            // The lead a little to the left, the hats a little to the right.
            const size_t frame = step * stepFrames + i;
            samples[2 * frame] = static_cast<float>(0.6 * dLead + 0.5 * dBass + 0.4 * dHat);
            samples[2 * frame + 1] = static_cast<float>(0.4 * dLead + 0.5 * dBass + 0.6 * dHat);
        }
    }
    return samples;
}

std::vector<Tune> DemoTunes()
{
    return {
        {"evening.mp3", EMusicFormat::MP3, 128000, EVENING_BEAT_SECONDS,
         {EVENING_FIRST_NOTE, 0, 72, 76, 74, 72, 69, 67, 69, 72, 74, 76, 79, 76, 74, 72,
          65, 69, 72, 69, 67, 71, 74, 71, 69, 0, 64, 67, 69, 72, 71, 0},
         {45, 45, 41, 41, 43, 43, 45, 40},
         10},
        {"night.wma", EMusicFormat::WMA, 96000, 60.0 / 96.0,
         {62, 65, 69, 65, 62, 0, 60, 62, 65, 69, 72, 69, 67, 65, 64, 0,
          62, 65, 69, 74, 72, 69, 65, 67, 69, 0, 65, 64, 62, 0, 61, 0},
         {38, 38, 34, 34, 36, 36, 33, 33},
         8},
    };
}
} // namespace

bool GenerateMusic(const std::filesystem::path& outDir)
{
    for (const Tune& tune : DemoTunes())
    {
        const std::string path = (outDir / "Music" / tune.m_pFile).string();
        if (!EncodeMusicFile(path, Synthesise(tune), DEMO_MUSIC_RATE, tune.m_eFormat, tune.m_u32BitRate))
        {
            return false;
        }
        if (tune.m_eFormat == EMusicFormat::MP3 && !AppendId3v1Tag(path, EVENING_TITLE, EVENING_ARTIST, EVENING_ALBUM))
        {
            std::fprintf(stderr, "datagen: cannot tag %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
