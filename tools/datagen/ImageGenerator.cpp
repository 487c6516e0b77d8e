#include "datagen/ImageGenerator.h"

#include <png.h>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
typedef std::uint32_t u32;
typedef std::uint8_t u8;

// 0xAARRGGBB pixels, top row first.
struct CPicture
{
    CPicture(int nWidth, int nHeight, u32 u32Fill)
        : m_nWidth(nWidth), m_nHeight(nHeight), m_Pixels(static_cast<size_t>(nWidth) * nHeight, u32Fill)
    {
    }

    void Fill(int x0, int y0, int x1, int y1, u32 u32Color)
    {
        for (int y = std::max(y0, 0); y < std::min(y1, m_nHeight); ++y)
        {
            for (int x = std::max(x0, 0); x < std::min(x1, m_nWidth); ++x)
            {
                m_Pixels[static_cast<size_t>(y) * m_nWidth + x] = u32Color;
            }
        }
    }

    int m_nWidth;
    int m_nHeight;
    std::vector<u32> m_Pixels;
};

// Writes rows of the given libpng colour type; bytes per pixel follow it.
bool WritePng(const std::filesystem::path& path, int nWidth, int nHeight, int nColorType,
              const std::vector<u8>& bytes, const std::vector<png_color>& palette, bool bGamma)
{
    FILE* pFile = std::fopen(path.string().c_str(), "wb");
    if (!pFile)
    {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(pFile);
        return false;
    }
    png_init_io(png, pFile);
    png_set_IHDR(png, info, nWidth, nHeight, 8, nColorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (bGamma)
    {
        // Written ahead of the palette, so the palette does not sit at the
        // offset it would have right after the header.
        png_set_gAMA_fixed(png, info, 45455);
    }
    if (!palette.empty())
    {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_write_info(png, info);
    const size_t uRowBytes = bytes.size() / static_cast<size_t>(nHeight);
    for (int y = 0; y < nHeight; ++y)
    {
        png_write_row(png, bytes.data() + static_cast<size_t>(y) * uRowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(pFile) == 0;
}

bool WriteRgbaPng(const std::filesystem::path& path, const CPicture& picture, bool bAlpha)
{
    std::vector<u8> bytes;
    for (u32 u32Pixel : picture.m_Pixels)
    {
        bytes.push_back(static_cast<u8>(u32Pixel >> 16));
        bytes.push_back(static_cast<u8>(u32Pixel >> 8));
        bytes.push_back(static_cast<u8>(u32Pixel));
        if (bAlpha)
        {
            bytes.push_back(static_cast<u8>(u32Pixel >> 24));
        }
    }
    return WritePng(path, picture.m_nWidth, picture.m_nHeight, bAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                    bytes, {}, false);
}

bool WriteJpeg(const std::filesystem::path& path, const CPicture& picture)
{
    FILE* pFile = std::fopen(path.string().c_str(), "wb");
    if (!pFile)
    {
        return false;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, pFile);
    info.image_width = static_cast<JDIMENSION>(picture.m_nWidth);
    info.image_height = static_cast<JDIMENSION>(picture.m_nHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<u8> row(static_cast<size_t>(picture.m_nWidth) * 3);
    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < picture.m_nWidth; ++x)
        {
            const u32 u32Pixel = picture.m_Pixels[static_cast<size_t>(info.next_scanline) * picture.m_nWidth + x];
            row[x * 3] = static_cast<u8>(u32Pixel >> 16);
            row[x * 3 + 1] = static_cast<u8>(u32Pixel >> 8);
            row[x * 3 + 2] = static_cast<u8>(u32Pixel);
        }
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(pFile) == 0;
}

u32 Argb(int a, int r, int g, int b)
{
    return (static_cast<u32>(a) << 24) | (static_cast<u32>(r) << 16) | (static_cast<u32>(g) << 8) |
           static_cast<u32>(b);
}

// A green gem on opaque magenta, which the colour key takes out.
CPicture KeyedGem()
{
    CPicture picture(32, 32, 0xFFFF00FF);
    for (int y = 0; y < 32; ++y)
    {
        const int nHalf = y < 16 ? y : 31 - y; // a diamond
        picture.Fill(16 - nHalf - 1, y, 16 + nHalf + 1, y + 1, 0xFF1E9E3C);
    }
    picture.Fill(12, 12, 20, 20, 0xFFB4F0C8);
    return picture;
}

// The HUD's turning gem, a G-box figure at a quarter of the sprite's
// resolution: drawn about 20 pixels across, its boxes of four units show the
// same diamond and light centre as one-unit boxes. Every vertex of a turning
// figure is lit and placed again each frame, so it has as few boxes as keep
// the shape.
CPicture KeyedHudGem()
{
    CPicture picture(8, 8, 0xFFFF00FF);
    for (int y = 0; y < 8; ++y)
    {
        const int nHalf = y < 4 ? y : 7 - y;
        picture.Fill(4 - nHalf - 1, y, 4 + nHalf + 1, y + 1, 0xFF1E9E3C);
    }
    picture.Fill(3, 3, 5, 5, 0xFFB4F0C8);
    return picture;
}

// Soft-edged round light for particles and the HUD.
CPicture Orb()
{
    CPicture picture(16, 16, 0);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const double dDistance = std::hypot(x - 7.5, y - 7.5) / 8.0;
            const int nAlpha = static_cast<int>(std::lround(255.0 * std::clamp(1.0 - dDistance, 0.0, 1.0)));
            picture.m_Pixels[static_cast<size_t>(y) * 16 + x] = Argb(nAlpha, 200, 230, 255);
        }
    }
    return picture;
}

// The particles' dot: white, its alpha falling off smoothly from the centre,
// so that particles tinted by their vertex colour blend in as soft lights.
CPicture ParticleDot()
{
    CPicture picture(16, 16, 0);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const double dLeft = std::clamp(1.0 - std::hypot(x - 7.5, y - 7.5) / 8.0, 0.0, 1.0);
            const int nAlpha = static_cast<int>(std::lround(255.0 * dLeft * dLeft));
            picture.m_Pixels[static_cast<size_t>(y) * 16 + x] = Argb(nAlpha, 255, 255, 255);
        }
    }
    return picture;
}

// The cel painter's ramp: how lit a surface looks, by how squarely the light
// meets it (0 at the left, 1 at the right), in four flat bands: shadow, two
// half tones and full light.
CPicture PainterLookup()
{
    CPicture picture(256, 4, 0xFFFFFFFF);
    const int nBands[] = {90, 150, 210, 255};
    for (int nBand = 0; nBand < 4; ++nBand)
    {
        const int nGrey = nBands[nBand];
        picture.Fill(nBand * 64, 0, nBand * 64 + 64, 4, Argb(255, nGrey, nGrey, nGrey));
    }
    return picture;
}

// A mouse pointer: white with a black outline, its tip at the top-left.
CPicture Arrow()
{
    CPicture picture(16, 16, 0);
    for (int y = 0; y < 12; ++y)
    {
        picture.Fill(0, y, y + 1, y + 1, 0xFF000000);
        picture.Fill(1, y, y, y + 1, 0xFFFFFFFF);
    }
    picture.Fill(0, 12, 12, 13, 0xFF000000);
    return picture;
}

// A framed panel for menu and HUD backgrounds.
CPicture Panel()
{
    CPicture picture(64, 32, 0xFF283C78);
    picture.Fill(0, 0, 64, 2, 0xFFDCC864);
    picture.Fill(0, 30, 64, 32, 0xFFDCC864);
    picture.Fill(0, 0, 2, 32, 0xFFDCC864);
    picture.Fill(62, 0, 64, 32, 0xFFDCC864);
    return picture;
}

// A dusk sky, orange at the horizon.
CPicture Dusk()
{
    CPicture picture(128, 64, 0);
    for (int y = 0; y < 64; ++y)
    {
        const double t = y / 63.0;
        picture.Fill(0, y, 128, y + 1,
                     Argb(255, static_cast<int>(60 + 180 * t), static_cast<int>(40 + 80 * t),
                          static_cast<int>(120 - 60 * t)));
    }
    return picture;
}

// Pixel art for G-box figures, one string a row: '.' is transparent, every
// other character a colour of the figures' palette.
CPicture FromArt(const std::vector<const char*>& rows)
{
    const int nWidth = static_cast<int>(std::strlen(rows[0]));
    CPicture picture(nWidth, static_cast<int>(rows.size()), 0);
    for (size_t y = 0; y < rows.size(); ++y)
    {
        for (int x = 0; x < nWidth; ++x)
        {
            u32 u32Color = 0;
            switch (rows[y][x])
            {
            case 'k': u32Color = 0xFF202028; break; // outline
            case 'p': u32Color = 0xFF7A3FB0; break; // body
            case 'w': u32Color = 0xFFF4F4F4; break; // eyes
            case 'r': u32Color = 0xFFD03040; break; // mouth
            case 'o': u32Color = 0xFFF0A030; break; // feet
            case 'n': u32Color = 0xFF6B4423; break; // dark wood
            case 'y': u32Color = 0xFFC08040; break; // light wood
            case 'g': u32Color = 0xFF40C048; break; // green
            case 'e': u32Color = 0xFFF8E038; break; // yellow
            case 'd': u32Color = 0xFF2A6A30; break; // dark green
            case 'm': u32Color = 0xFF98A0B0; break; // gun metal
            case 'h': u32Color = 0xFF6A4028; break; // fur
            case 'f': u32Color = 0xFFC89870; break; // face and chest
            case 'l': u32Color = 0xFFA8D870; break; // snake belly
            case 'b': u32Color = 0xFF3868C8; break; // feathers
            case 's': u32Color = 0xFFE8B088; break; // the grabber's skin
            case 'c': u32Color = 0xFF2E8C8C; break; // the grabber's coat
            default: break;
            }
            picture.m_Pixels[y * static_cast<size_t>(nWidth) + x] = u32Color;
        }
    }
    return picture;
}

// A round purple walker in three poses: two steps and a jump.
CPicture WalkerStep()
{
    return FromArt({"....kkkk....", "..kkppppkk..", ".kppppppppk.", ".kpwwppwwpk.", ".kpwkppwkpk.", ".kppppppppk.",
                    ".kpprrrrppk.", "..kppppppk..", "...kkkkkk...", "...ko..ok...", "..koo..ook..", "..kkk..kkk.."});
}

CPicture WalkerStand()
{
    return FromArt({"............", "....kkkk....", "..kkppppkk..", ".kppppppppk.", ".kpwwppwwpk.", ".kpwkppwkpk.",
                    ".kppppppppk.", ".kpprrrrppk.", "..kppppppk..", "...kkkkkk...", "....kook....", "....kkkk...."});
}

CPicture WalkerJump()
{
    return FromArt({"....kkkk....", "..kkppppkk..", ".kpwwppwwpk.", ".kpkwppkwpk.", ".kppppppppk.", ".kpppoopppk.",
                    ".kppppppppk.", "..kppppppk..", "...kkkkkk...", "..ko....ok..", "..kk....kk..", "............"});
}

// A wooden crate.
CPicture Crate()
{
    return FromArt({"kkkkkkkk", "knyyyynk", "kynyynyk", "kyynnyyk", "kyynnyyk", "kynyynyk", "knyyyynk", "kkkkkkkk"});
}

// The enemies that shoot or charge: a gun on a stand, a snake's head at
// rest, opening its mouth and striking, a sleeping cactus, a gorilla, a
// jumper, and the pellet they shoot.
// The gun is drawn lying, its barrel forward (to the right) and its stand
// behind: its module turns its forward along the aim, which stands it up.
CPicture Turret()
{
    return FromArt({"k...........", "mk.kkk......", "mkkmmmk.....", "mkmmmmmk....", "mkmmmkmkkkkk", "mkmrmmmmmmmk",
                    "mkmrmmmmmmmk", "mkmmmkmkkkkk", "mkmmmmmk....", "mkkmmmk.....", "mk.kkk......", "k..........."});
}

CPicture SnakeHeadRest()
{
    return FromArt({"..kkkkkk....", ".kggggggk...", "kggwkggggk..", "kggwwggggggk", "kggggggggggk", "kgggggggggdk",
                    ".kddddddddk.", "..kkkkkkkk.."});
}

CPicture SnakeHeadWarn()
{
    return FromArt({"..kkkkkk....", ".kggggggk...", "kggwkgggggk.", "kggwwggggggk", "kgggggggkkkk", "kggggggkrrk.",
                    ".kdddddddkk.", "..kkkkkkkk.."});
}

CPicture SnakeHeadStrike()
{
    return FromArt({"..kkkkkk....", ".kggggggk...", "kggrkggggggk", "kggrrggkkkk.", "kggggggkrr..", "kggggggkrr..",
                    ".kddddddkkkk", "..kkkkkkkkk."});
}

CPicture Cactus()
{
    return FromArt({"....k..k....", "...kgkkgk...", "..kggggggk..", ".kgdggggdgk.", "kggggggggggk", "kgwkggggwkgk",
                    "kggggggggggk", "kgdggrrggdgk", ".kggggggggk.", "..kdggggdk..", "...kkkkkk...", "...kookok..."});
}

CPicture Gorilla()
{
    return FromArt({"....kkkkkk......", "...khhhhhhk.....", "..khffffffhk....", "..khfwkfwkfhk...",
                    "..khffffffhk....", "..khfkrrkfhk....", ".khhhffffhhhk...", "khhhhffffhhhhk..",
                    "khhkhffffhkhhk..", "khhkhhhhhhkhhk..", "kffk.khhk.kffk..", "kkk..khhk..kkk..",
                    ".....khhk.......", "....khhhhk......", "...kkk..kkk.....", "................"});
}

CPicture Jumper()
{
    return FromArt({"............", "..kk....kk..", ".kwwk..kwwk.", ".kwkk..kkwk.", ".koooooooook", "kooooooooook",
                    "kooorrrroook", ".kooooooook.", "..kooooook..", ".kook..kook.", "koook..kook.", "kkkk....kkkk"});
}

CPicture Pellet()
{
    return FromArt({".kkk.", "krrok", "krook", "kooyk", ".kkk."});
}

// A link of a snake's neck: a round green segment with a pale belly band.
CPicture SnakeLink()
{
    return FromArt({"..kkkkkk..", ".kggggggk.", "kggllllggk", "kgllllllgk", "kgllllllgk", "kggllllggk",
                    ".kggggggk.", "..kkkkkk.."});
}

// A blue bird, its wings up and down.
CPicture BirdWingsUp()
{
    return FromArt({"kk......kk", "kbk....kbk", ".kbkkkkbk.", "..kbbbbk..", ".kbwkbbbk.", "kebbbbbbk.",
                    ".kkbbbbk..", "...kkkk...", "..........", ".........."});
}

CPicture BirdWingsDown()
{
    return FromArt({"..........", "..........", "...kkkk...", "..kbbbbk..", ".kbwkbbbk.", "kebbbbbbk.",
                    ".kbbbbbbk.", "kbkkkkkkbk", "kk......kk", ".........."});
}

// The grabber in six poses: two walking steps, reaching down to grab, two
// steps with its arms up to carry, and its arms thrown forward.
CPicture GrabberWalk0()
{
    return FromArt({"....kkkk....", "...kssssk...", "...kswswk...", "...kssssk...", "....kkkk....", "..kkccckk...",
                    ".ksccccccks.", ".ksccccccks.", "..kccccck...", "...kc..ck...", "..kck..kck..", "..kkk..kkk.."});
}

CPicture GrabberWalk1()
{
    return FromArt({"....kkkk....", "...kssssk...", "...kswswk...", "...kssssk...", "....kkkk....", "..kkccckk...",
                    ".ksccccccks.", ".ksccccccks.", "..kccccck...", "....kcck....", "....kcck....", "....kkkk...."});
}

CPicture GrabberGrab()
{
    return FromArt({"............", "............", "....kkkk....", "...kssssk...", "...kswswk...", "..kkssssk...",
                    ".kcckkkkcck.", "kscccccccsk.", "ks.kccccksk.", "k..kcccck.k.", "...kckkck...", "..kkk..kkk.."});
}

CPicture GrabberCarry0()
{
    return FromArt({".ks......sk.", ".ksckkkkcsk.", "..kcssssck..", "...kswswk...", "...kssssk...", "...kkccck...",
                    "...kccccck..", "...kccccck..", "..kccccck...", "...kc..ck...", "..kck..kck..", "..kkk..kkk.."});
}

CPicture GrabberCarry1()
{
    return FromArt({".ks......sk.", ".ksckkkkcsk.", "..kcssssck..", "...kswswk...", "...kssssk...", "...kkccck...",
                    "...kccccck..", "...kccccck..", "..kccccck...", "....kcck....", "....kcck....", "....kkkk...."});
}

CPicture GrabberThrow()
{
    return FromArt({"....kkkk....", "...kssssk...", "...kswswk...", "...kssssk...", "....kkkk....", "..kkcccckkk.",
                    ".kcccccccssk", "..kcccccckk.", "..kccccck...", "...kc..ck...", "..kck...kck.", "..kkk...kkk."});
}

// A four-pointed throwing star with a hole in its middle, 11 pixels across,
// in one colour ('x') with a dark outline.
CPicture Star(u32 u32Colour)
{
    const std::vector<const char*> rows = {".....k.....", "....kxk....", "....kxk....", "...kxxxk...",
                                           ".kkxxkxxkk.", "kxxxk.kxxxk", ".kkxxkxxkk.", "...kxxxk...",
                                           "....kxk....", "....kxk....", ".....k....."};
    CPicture picture = FromArt(rows);
    for (size_t y = 0; y < rows.size(); ++y)
    {
        for (int x = 0; x < picture.m_nWidth; ++x)
        {
            if (rows[y][x] == 'x')
            {
                picture.m_Pixels[y * static_cast<size_t>(picture.m_nWidth) + x] = u32Colour;
            }
        }
    }
    return picture;
}

// The pick-ups: a heart for health, a bolt for energy, a green head for a
// life, a coin for points and a sword for the next slash level.
CPicture Heart()
{
    return FromArt({".kk...kk.", "krrk.krrk", "krrrkrrrk", "krrrrrrrk", ".krrrrrk.", "..krrrk..", "...krk...",
                    "....k...."});
}

CPicture Bolt()
{
    return FromArt({"...kkk.", "..keek.", ".keek..", "keeekk.", "kkeeek.", "..keek.", ".keek..", ".kek...", ".kk...."});
}

CPicture LifeHead()
{
    return FromArt({"..kkkkk..", ".kgggggk.", "kgwkgwkgk", "kgggggggk", "kgkgggkgk", "kggkkkggk", ".kgggggk.",
                    "..kkkkk.."});
}

CPicture Coin()
{
    return FromArt({"..kkkkk..", ".koooook.", "kooyyyook", "koyooooyk", "koyooooyk", "koyooooyk", "kooyyyook",
                    ".koooook.", "..kkkkk.."});
}

CPicture Sword()
{
    return FromArt({"..k..", ".kwk.", ".kwk.", ".kwk.", ".kwk.", ".kwk.", ".kwk.", "knnnk", ".knk.", ".knk.", "..k.."});
}

// The HUD's pieces: a life icon, the frame around a bar, the bars' green and
// red fills, and a gold corner.
CPicture HudLife()
{
    // The life pick-up's head, three times over, in a 32-pixel square.
    const CPicture head = LifeHead();
    CPicture picture(32, 32, 0);
    for (int y = 0; y < head.m_nHeight; ++y)
    {
        for (int x = 0; x < head.m_nWidth; ++x)
        {
            const int nLeft = 2 + x * 3;
            const int nTop = 4 + y * 3;
            picture.Fill(nLeft, nTop, nLeft + 3, nTop + 3, head.m_Pixels[static_cast<size_t>(y) * head.m_nWidth + x]);
        }
    }
    return picture;
}

CPicture HudBarFrame()
{
    CPicture picture(128, 16, 0xC0101018);
    picture.Fill(0, 0, 128, 2, 0xFFDCC864);
    picture.Fill(0, 14, 128, 16, 0xFFDCC864);
    picture.Fill(0, 0, 2, 16, 0xFFDCC864);
    picture.Fill(126, 0, 128, 16, 0xFFDCC864);
    return picture;
}

// Lighter along the top, so that the bar looks round.
CPicture HudBarFill(int nRed, int nGreen, int nBlue)
{
    CPicture picture(64, 8, 0);
    for (int y = 0; y < 8; ++y)
    {
        const int nLight = y < 3 ? 60 - y * 20 : 0;
        picture.Fill(0, y, 64, y + 1,
                     Argb(255, std::min(nRed + nLight, 255), std::min(nGreen + nLight, 255),
                          std::min(nBlue + nLight, 255)));
    }
    return picture;
}

// The top-left corner; the HUD mirrors it into the other three by negative
// sizes, so one image serves all four.
CPicture HudCorner()
{
    CPicture corner(16, 16, 0);
    corner.Fill(0, 0, 16, 3, 0xFFDCC864);
    corner.Fill(0, 0, 3, 16, 0xFFDCC864);
    corner.Fill(4, 4, 8, 8, 0xFFDCC864);
    return corner;
}

bool WriteHudImages(const std::filesystem::path& folder)
{
    return WriteRgbaPng(folder / "life.png", HudLife(), true) &&
           WriteRgbaPng(folder / "bar-frame.png", HudBarFrame(), true) &&
           WriteRgbaPng(folder / "bar-green.png", HudBarFill(40, 190, 60), true) &&
           WriteRgbaPng(folder / "bar-red.png", HudBarFill(200, 40, 40), true) &&
           WriteRgbaPng(folder / "corner-tl.png", HudCorner(), true);
}

// Sixteen grey bands of an indexed image and the palette file that lays a
// rainbow over them.
bool WriteIndexedBands(const std::filesystem::path& imagePath, const std::filesystem::path& palettePath)
{
    std::vector<png_color> greys(16);
    for (int i = 0; i < 16; ++i)
    {
        const png_byte level = static_cast<png_byte>(i * 17);
        greys[i] = {level, level, level};
    }
    std::vector<u8> indices(32 * 16);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            indices[static_cast<size_t>(y) * 32 + x] = static_cast<u8>(x / 2);
        }
    }
    if (!WritePng(imagePath, 32, 16, PNG_COLOR_TYPE_PALETTE, indices, greys, true))
    {
        return false;
    }
    std::vector<u8> palette(768, 0);
    for (int i = 0; i < 16; ++i)
    {
        const double dHue = i / 16.0 * 6.28318530717958647692;
        palette[i * 3] = static_cast<u8>(std::lround(127.5 + 127.5 * std::cos(dHue)));
        palette[i * 3 + 1] = static_cast<u8>(std::lround(127.5 + 127.5 * std::cos(dHue - 2.0943951)));
        palette[i * 3 + 2] = static_cast<u8>(std::lround(127.5 + 127.5 * std::cos(dHue + 2.0943951)));
    }
    FILE* pFile = std::fopen(palettePath.string().c_str(), "wb");
    if (!pFile)
    {
        return false;
    }
    const bool bWritten = std::fwrite(palette.data(), 1, palette.size(), pFile) == palette.size();
    return std::fclose(pFile) == 0 && bWritten;
}
} // namespace

bool GenerateImages(const std::filesystem::path& outDir)
{
    const std::filesystem::path graphics = outDir / "Graphics";
    std::error_code error;
    std::filesystem::create_directories(graphics / "sprites", error);
    std::filesystem::create_directories(graphics / "backgrounds", error);
    std::filesystem::create_directories(graphics / "particles", error);
    std::filesystem::create_directories(graphics / "gbox", error);
    const bool bWritten = WriteRgbaPng(graphics / "sprites" / "gem-keyed.png", KeyedGem(), false) &&
                          WriteRgbaPng(graphics / "sprites" / "hud-gem-keyed.png", KeyedHudGem(), false) &&
                          WriteRgbaPng(graphics / "sprites" / "orb.png", Orb(), true) &&
                          WriteRgbaPng(graphics / "particles" / "dot.png", ParticleDot(), true) &&
                          WriteRgbaPng(graphics / "sprites" / "arrow.png", Arrow(), true) &&
                          WriteRgbaPng(graphics / "sprites" / "painter-lookup.png", PainterLookup(), false) &&
                          WriteRgbaPng(graphics / "sprites" / "panel.png", Panel(), true) &&
                          WriteIndexedBands(graphics / "sprites" / "bands.png", graphics / "sprites" / "rainbow.pal") &&
                          WriteJpeg(graphics / "backgrounds" / "dusk.jpg", Dusk()) &&
                          WriteRgbaPng(graphics / "gbox" / "walker-step.png", WalkerStep(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "walker-stand.png", WalkerStand(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "walker-jump.png", WalkerJump(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "crate.png", Crate(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "turret.png", Turret(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "snake-head-rest.png", SnakeHeadRest(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "snake-head-warn.png", SnakeHeadWarn(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "snake-head-strike.png", SnakeHeadStrike(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "cactus.png", Cactus(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "gorilla.png", Gorilla(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "jumper.png", Jumper(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "pellet.png", Pellet(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "snake-link.png", SnakeLink(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "bird-up.png", BirdWingsUp(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "bird-down.png", BirdWingsDown(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "grabber-walk-0.png", GrabberWalk0(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "grabber-walk-1.png", GrabberWalk1(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "grabber-grab.png", GrabberGrab(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "grabber-carry-0.png", GrabberCarry0(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "grabber-carry-1.png", GrabberCarry1(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "grabber-throw.png", GrabberThrow(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "star-yellow.png", Star(0xFFF8E038), true) &&
                          WriteRgbaPng(graphics / "gbox" / "star-cyan.png", Star(0xFF30E0F0), true) &&
                          WriteRgbaPng(graphics / "gbox" / "star-magenta.png", Star(0xFFE040E0), true) &&
                          WriteRgbaPng(graphics / "gbox" / "star-red.png", Star(0xFFE83020), true) &&
                          WriteRgbaPng(graphics / "gbox" / "heart.png", Heart(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "bolt.png", Bolt(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "life.png", LifeHead(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "coin.png", Coin(), true) &&
                          WriteRgbaPng(graphics / "gbox" / "sword.png", Sword(), true);
    std::filesystem::create_directories(graphics / "hud", error);
    const bool bHudWritten = bWritten && WriteHudImages(graphics / "hud");
    if (!bHudWritten)
    {
        std::fprintf(stderr, "datagen: cannot write the images in %s\n", graphics.string().c_str());
    }
    return bHudWritten;
}
