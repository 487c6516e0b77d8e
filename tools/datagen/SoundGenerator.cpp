/*
 * Builds the demo's sound effects as 16-bit mono RIFF WAVE files from a few sample-level building
 * blocks. Sweep and Noise make raw signals, Mix and Then combine them, and Shaped fades and
 * normalises the result. WaveBytes then lays the samples out in chunks and WriteWave puts them on
 * disk. GenerateSounds lists every effect with its parameters; the hum alone skips Shaped, so its
 * ends still meet when it is looped.
 */
#include "datagen/SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int SAMPLE_RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// Samples from -1 to 1 before they become 16-bit.
typedef std::vector<double> Samples;

// The same noise on every run and every machine.
class CNoise
{
public:
    // Each call takes a 32-bit linear congruential step. The top 24 bits of the state, 0 to
    // 16777215, divided by 2^23 give 0 to just under 2, so the result lies in [-1, 1).
    double Next()
    {
        m_u32State = m_u32State * 1664525u + 1013904223u;
        return static_cast<double>(m_u32State >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t m_u32State = 0x2545F491u;
};

int SampleCount(double dSeconds)
{
    // The count is truncated, so 0.15 s gives 3307 samples (3307.5 rounded down).
    return static_cast<int>(dSeconds * SAMPLE_RATE);
}

// A sine whose frequency glides from dFrom to dTo Hz, fading out as it goes
// (dDecay 0: no fade).
Samples Sweep(double dSeconds, double dFrom, double dTo, double dDecay)
{
    Samples samples(SampleCount(dSeconds));
    double dPhase = 0.0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // t runs from 0 to just under 1 over the sound, so the pitch glides linearly from dFrom to
        // dTo. Because the phase advances by the current frequency each sample, the glide has no
        // jumps. The fade exp(-dDecay * t) ends near e^-dDecay, about 0.05 for dDecay 3.
        const double t = static_cast<double>(i) / static_cast<double>(samples.size());
        dPhase += 2.0 * PI * (dFrom + (dTo - dFrom) * t) / SAMPLE_RATE;
        samples[i] = std::sin(dPhase) * std::exp(-dDecay * t);
    }
    return samples;
}

// Noise smoothed by a one-pole low-pass (dSmooth 0: raw, towards 1: duller).
Samples Noise(double dSeconds, double dSmooth, double dDecay)
{
    // The generator is new with its fixed seed on each call, so every Noise call starts the same
    // sequence; only the length, smoothing and decay differ.
    CNoise noise;
    Samples samples(SampleCount(dSeconds));
    double dLast = 0.0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / static_cast<double>(samples.size());
        // Each sample moves (1 - dSmooth) of the way towards the new noise value. With dSmooth 0.9
        // that is a tenth of the way, which cuts the highs.
        dLast = dSmooth * dLast + (1.0 - dSmooth) * noise.Next();
        samples[i] = dLast * std::exp(-dDecay * t);
    }
    return samples;
}

Samples Mix(const Samples& a, double dGainA, const Samples& b, double dGainB)
{
    // The result is as long as the longer input; the shorter one simply ends, as if followed by
    // silence.
    Samples mixed(std::max(a.size(), b.size()), 0.0);
    for (size_t i = 0; i < a.size(); ++i)
    {
        mixed[i] += a[i] * dGainA;
    }
    for (size_t i = 0; i < b.size(); ++i)
    {
        mixed[i] += b[i] * dGainB;
    }
    return mixed;
}

Samples Then(Samples first, const Samples& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Short fades at both ends, so that no sound starts or stops with a click.
Samples Shaped(Samples samples, double dPeak)
{
    // The fades cover up to 64 samples at each end, but never more than a quarter of the sound, so
    // the two fades cannot overlap. An empty sound gets no fade.
    const size_t fade = std::min<size_t>(64, samples.size() / 4);
    for (size_t i = 0; i < fade; ++i)
    {
        const double dGain = static_cast<double>(i) / static_cast<double>(fade);
        samples[i] *= dGain;
        samples[samples.size() - 1 - i] *= dGain;
    }
    // After the fades, the largest magnitude is scaled to exactly dPeak. A silent input stays
    // silent instead of dividing by zero.
    double dMax = 0.0;
    for (double d : samples)
    {
        dMax = std::max(dMax, std::fabs(d));
    }
    for (double& d : samples)
    {
        d = dMax > 0.0 ? d * dPeak / dMax : 0.0;
    }
    return samples;
}

void Append16(std::string& out, std::uint16_t u16Value)
{
    // The value is written little-endian, low byte first, as RIFF requires.
    out += static_cast<char>(u16Value & 0xFF);
    out += static_cast<char>(u16Value >> 8);
}

void Append32(std::string& out, std::uint32_t u32Value)
{
    Append16(out, static_cast<std::uint16_t>(u32Value & 0xFFFF));
    Append16(out, static_cast<std::uint16_t>(u32Value >> 16));
}

void AppendChunk(std::string& out, const char* id, const std::string& content)
{
    // Only the first four characters of the id are written. The size excludes the pad byte added
    // for odd contents, which keeps each chunk starting on an even offset.
    out.append(id, 4);
    Append32(out, static_cast<std::uint32_t>(content.size()));
    out += content;
    if (content.size() % 2 != 0)
    {
        out += '\0';
    }
}

std::string FormatChunk()
{
    std::string format;
    Append16(format, 1); // PCM
    Append16(format, 1); // mono
    Append32(format, SAMPLE_RATE);
    // The byte rate and block align follow from one channel of two-byte samples: 22050 × 2 bytes
    // per second and 2 bytes per frame.
    Append32(format, SAMPLE_RATE * 2);
    Append16(format, 2);
    Append16(format, 16);
    return format;
}

// An INFO list with an odd size, as some editors write one: readers must skip
// its pad byte to find the samples.
std::string OddInfoList(const std::string& title)
{
    std::string list = "INFO";
    list += "INAM";
    // The INAM size counts the title plus its terminating zero. "pickup" gives 7, and a list of 4
    // + 4 + 4 + 7 = 19 bytes.
    Append32(list, static_cast<std::uint32_t>(title.size() + 1));
    list += title;
    list += '\0';
    // An even total gets one more zero, so the list size is always odd and AppendChunk must add
    // the pad byte that readers have to skip.
    if (list.size() % 2 == 0)
    {
        list += '\0';
    }
    return list;
}

std::string WaveBytes(const Samples& samples, const std::string& listTitle)
{
    std::string data;
    for (double d : samples)
    {
        // Each sample is clamped, scaled to ±32767 and rounded. Going through int16 gives the
        // two's-complement bit pattern, so -1.0 is written as 0x8001.
        const long lSample = std::lround(std::clamp(d, -1.0, 1.0) * 32767.0);
        Append16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(lSample)));
    }
    std::string body = "WAVE";
    AppendChunk(body, "fmt ", FormatChunk());
    // The LIST chunk, when there is one, sits between the format chunk and the samples.
    if (!listTitle.empty())
    {
        AppendChunk(body, "LIST", OddInfoList(listTitle));
    }
    AppendChunk(body, "data", data);
    std::string file = "RIFF";
    // The RIFF size covers everything after the size field itself: "WAVE" and all the chunks.
    Append32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

bool WriteWave(const std::filesystem::path& path, const Samples& samples, const std::string& listTitle = "")
{
    const std::string bytes = WaveBytes(samples, listTitle);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The check comes after the write, so a failed open also shows up here.
    if (!file)
    {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// A hum that loops without a seam: 105 Hz fits 210 samples exactly, so one
// second holds whole periods.
Samples LoopingHum()
{
    // The hum lasts exactly one second. 105 Hz and its third harmonic, 315 Hz, repeat every 210
    // and 70 samples, and the peak stays within 0.7 + 0.3 = 1.
    Samples samples(SAMPLE_RATE);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double dPhase = 2.0 * PI * 105.0 * static_cast<double>(i) / SAMPLE_RATE;
        samples[i] = 0.7 * std::sin(dPhase) + 0.3 * std::sin(3.0 * dPhase);
    }
    return samples;
}
} // namespace

bool GenerateSounds(const std::filesystem::path& outDir)
{
    const std::filesystem::path folder = outDir / "Sounds";
    bool bOk = true;
    // The &= keeps writing the remaining files after a failure and still returns false at the end
    // if any write failed.
    bOk &= WriteWave(folder / "jump.wav", Shaped(Sweep(0.2, 300.0, 900.0, 3.0), 0.5));
    bOk &= WriteWave(folder / "double_jump.wav", Shaped(Sweep(0.18, 500.0, 1400.0, 3.0), 0.5));
    bOk &= WriteWave(folder / "land.wav", Shaped(Noise(0.15, 0.9, 6.0), 0.6));
    bOk &= WriteWave(folder / "slash.wav", Shaped(Mix(Noise(0.2, 0.3, 4.0), 0.7, Sweep(0.2, 1800.0, 600.0, 5.0), 0.3), 0.5));
    bOk &= WriteWave(folder / "hit.wav", Shaped(Mix(Sweep(0.2, 160.0, 120.0, 4.0), 0.6, Noise(0.2, 0.6, 8.0), 0.4), 0.6));
    bOk &= WriteWave(folder / "die.wav", Shaped(Sweep(0.6, 800.0, 100.0, 2.0), 0.5));
    // Only pickup.wav carries the odd-sized LIST chunk.
    bOk &= WriteWave(folder / "pickup.wav", Shaped(Then(Sweep(0.1, 880.0, 880.0, 1.0), Sweep(0.15, 1320.0, 1320.0, 3.0)), 0.45),
                     "pickup");
    bOk &= WriteWave(folder / "spawn.wav", Shaped(Mix(Sweep(0.4, 200.0, 600.0, 1.5), 0.5, Sweep(0.4, 210.0, 630.0, 1.5), 0.5), 0.5));
    bOk &= WriteWave(folder / "step.wav", Shaped(Noise(0.05, 0.8, 8.0), 0.4));
    bOk &= WriteWave(folder / "throw.wav", Shaped(Noise(0.15, 0.5, 2.0), 0.4));
    bOk &= WriteWave(folder / "reflect.wav", Shaped(Mix(Sweep(0.3, 2000.0, 2000.0, 6.0), 0.6, Sweep(0.3, 3010.0, 3010.0, 8.0), 0.4), 0.45));
    bOk &= WriteWave(folder / "hum.wav", LoopingHum());
    return bOk;
}
