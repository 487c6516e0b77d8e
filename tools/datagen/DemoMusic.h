#pragma once
// The demo music: two tunes of the generator's own, about 20 seconds each at
// 44.1 kHz stereo, a square-wave lead over a triangle bass with noise
// hi-hats, written to OUTDIR/Music. "evening.mp3" (128 kbit/s) carries an
// ID3v1 tag; "night.wma" (96 kbit/s) none. The tests read what they check
// (the first note, the tag's texts) from here.

#include <cmath>
#include <filesystem>

constexpr unsigned DEMO_MUSIC_RATE = 44100;

// The first note of "evening.mp3" plays alone for its first beat, so that
// its pitch can be heard on its own.
constexpr int EVENING_FIRST_NOTE = 69; // A4, 440 Hz
constexpr double EVENING_BEAT_SECONDS = 60.0 / 112.0;

constexpr const char* EVENING_TITLE = "Evening Patrol";
constexpr const char* EVENING_ARTIST = "Demo Data Generator";
constexpr const char* EVENING_ALBUM = "Two Short Tunes";

// MIDI note numbers: 69 is A4 at 440 Hz, twelve to the octave.
inline double NoteFrequency(int nNote)
{
    return 440.0 * std::pow(2.0, (nNote - 69) / 12.0);
}

// False (after a message on stderr) when a file cannot be written.
bool GenerateMusic(const std::filesystem::path& outDir);
