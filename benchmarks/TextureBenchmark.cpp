// Making a texture from a 1024 x 1024 PNG in memory, against libpng decoding
// the same bytes alone and one upload of the pixels to a GL texture, on the
// same GL context.

#include "BenchmarkDisplay.h"

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DXImage.h"

#include <epoxy/gl.h>
#include <png.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr u32 SIZE = 1024;

void Append(png_structp png, png_bytep pData, png_size_t uSize)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(pData), uSize);
}

// Smooth shapes with a little grain, as painted art has: it compresses to
// about a third of its pixels' size.
const std::string& TestPng()
{
    static const std::string s_Bytes = [] {
        std::vector<u8> rgba(static_cast<size_t>(SIZE) * SIZE * 4);
        u32 u32Noise = 12345;
        for (u32 y = 0; y < SIZE; ++y)
        {
            for (u32 x = 0; x < SIZE; ++x)
            {
                u32Noise = u32Noise * 1664525u + 1013904223u;
                const u32 u32Grain = (u32Noise >> 24) & 7u;
                u8* p = &rgba[(static_cast<size_t>(y) * SIZE + x) * 4];
                p[0] = static_cast<u8>((x / 2 + u32Grain) & 0xFF);
                p[1] = static_cast<u8>((y / 2 + u32Grain) & 0xFF);
                p[2] = static_cast<u8>(((x ^ y) / 8 + u32Grain) & 0xFF);
                p[3] = static_cast<u8>(((x / 64 + y / 64) % 2) ? 255 : 128);
            }
        }
        std::string bytes;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &bytes, Append, nullptr);
        png_set_IHDR(png, info, SIZE, SIZE, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (u32 y = 0; y < SIZE; ++y)
        {
            png_write_row(png, &rgba[static_cast<size_t>(y) * SIZE * 4]);
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return bytes;
    }();
    return s_Bytes;
}

// As a texture asset makes its texture.
void BM_TextureFromPng(benchmark::State& state)
{
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    const std::string& bytes = TestPng();
    for (auto _ : state)
    {
        IDirect3DTexture9* pTexture = nullptr;
        const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
            g_Display.GetD3DDevice(), bytes.data(), static_cast<UINT>(bytes.size()), SIZE, SIZE, 1, 0,
            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pTexture);
        if (FAILED(hr))
        {
            state.SkipWithError("the texture was not made");
            break;
        }
        glFinish();
        pTexture->Release();
    }
    state.counters["png_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_TextureFromPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// libpng's own decoding of the same bytes into memory, and the pixels sent
// to a new GL texture.
void BM_BarePngDecodeAndUpload(benchmark::State& state)
{
    CBenchmarkDisplay display;
    if (!display.Open())
    {
        state.SkipWithError("no X display to draw on");
        return;
    }
    const std::string& bytes = TestPng();
    for (auto _ : state)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        image.format = PNG_FORMAT_BGRA;
        std::vector<u8> pixels(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glActiveTexture(GL_TEXTURE7);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        glFinish();
        glDeleteTextures(1, &texture);
    }
}
BENCHMARK(BM_BarePngDecodeAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
