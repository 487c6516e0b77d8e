#pragma once
// Writes compressed music files from synthesised sound, for the demo data and
// for the tests' fixtures: MP3 (through LAME) and WMA version 2 in ASF, both
// by FFmpeg's encoders, set up bit-exact so that the same sound always gives
// the same bytes. And the ID3v1 tag that MP3 files carry at their end.

#include <string>
#include <vector>

enum class EMusicFormat
{
    MP3,
    WMA,
};

// Encodes interleaved stereo samples (full scale 1.0) at u32Rate frames per
// second at u32BitRate bits per second into the file. False, after a message
// on stderr, when the encoder or the file fails.
bool EncodeMusicFile(const std::string& path, const std::vector<float>& stereoSamples, unsigned u32Rate,
                     EMusicFormat eFormat, unsigned u32BitRate);

// The 128 bytes of an ID3v1 tag: "TAG", title, artist and album (30 bytes
// each, padded with blanks, longer texts cut), then year, comment and genre
// left empty (genre 255, none).
std::string MakeId3v1Tag(const std::string& title, const std::string& artist, const std::string& album);

// Appends the tag to the file; false when it cannot be written.
bool AppendId3v1Tag(const std::string& path, const std::string& title, const std::string& artist,
                    const std::string& album);
