/*
 * Turns the character picture below into PROGRAM_ICON_SIZE rows of 32-bit ARGB pixels, one per
 * character, and hands out a pointer to them. The array is built once, by a function-local static
 * on the first GetProgramIconPixels call, and lives until exit, so a caller may keep the pointer.
 */
#include "platform/win32/ProgramIcon.h"

namespace
{
// A four-pointed throwing star.
constexpr const char* ICON_ROWS[PROGRAM_ICON_SIZE] = {
    ".......##.......",
    ".......##.......",
    "......#RR#......",
    "......#RR#......",
    ".....#RRRR#.....",
    "....#RRRRRR#....",
    "..##RRRWWRRR##..",
    "##RRRRWWWWRRRR##",
    "##RRRRWWWWRRRR##",
    "..##RRRWWRRR##..",
    "....#RRRRRR#....",
    ".....#RRRR#.....",
    "......#RR#......",
    "......#RR#......",
    ".......##.......",
    ".......##.......",
};

u32 PixelOf(char c)
{
    switch (c)
    {
    case '#': return 0xFF202020u;
    case 'R': return 0xFFC02020u;
    case 'W': return 0xFFF0F0F0u;
    // Any other character, '.' included, becomes fully transparent, with alpha 0.
    default: return 0x00000000u;
    }
}

struct IconPixels
{
    u32 m_u32Pixels[PROGRAM_ICON_SIZE * PROGRAM_ICON_SIZE];

    IconPixels()
    {
        for (int y = 0; y < PROGRAM_ICON_SIZE; ++y)
        {
            for (int x = 0; x < PROGRAM_ICON_SIZE; ++x)
            {
                m_u32Pixels[y * PROGRAM_ICON_SIZE + x] = PixelOf(ICON_ROWS[y][x]);
            }
        }
    }
};
} // namespace

const u32* GetProgramIconPixels()
{
    static const IconPixels s_Icon;
    return s_Icon.m_u32Pixels;
}
