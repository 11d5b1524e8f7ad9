// A typical frame of the game on the software device: clear, 600 alpha-blended 64x64 sprite quads,
// 100 tinted 28x28 glyph quads and a full-screen fade, with the render states of the graphics object.
// Reports the median time of one frame over 1000 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "platform/d3d9.h"

namespace {

// Times one unchanging scene frame after frame. The benchmark function builds a CFrameScene once,
// before the timing loop, so the device, textures and random quad list stay out of the measured
// time. DrawFrame then replays that list with one draw call per quad, switching texture between
// sprites and glyphs, and lays the fade on top. The vertex structs are handed over as raw memory,
// so their field order must match the FVF codes that DrawFrame sets.
struct SpriteVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// No texture coordinates: the layout matches the second FVF code in DrawFrame, and its size is the
// stride of the fade's draw call.
struct FlatVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

struct Quad {
    SpriteVertex corners[4];
    bool glyph;
};

class CFrameScene {
public:
    CFrameScene()
    {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 640;
        parameters.BackBufferHeight = 480;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                            &parameters, &m_device);
        // The present parameters leave the automatic depth buffer off, so the depth test and the
        // depth clear need this surface bound.
        m_device->CreateDepthStencilSurface(640, 480, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &m_depth, nullptr);
        m_device->SetDepthStencilSurface(m_depth);
        m_device->SetRenderState(D3DRS_ZENABLE, TRUE);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // By default stage 0 takes alpha from the texture alone. Modulating lets the vertex alpha
        // count too: a texel of 128 under a tint of 0xC0 (192) blends at about 96.
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        m_sheet = MakeTexture(512, 512, 0);
        m_font = MakeTexture(32, 32, 1);
        MakeQuads();
    }

    ~CFrameScene()
    {
        // Unbinds first, as the device holds its own reference to a bound texture; the resources
        // then go before the device, and the device before the Direct3D object.
        m_device->SetTexture(0, nullptr);
        m_sheet->Release();
        m_font->Release();
        m_depth->Release();
        m_device->Release();
        m_d3d->Release();
    }

    void DrawFrame()
    {
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF212121, 1.0f, 0);
        m_device->BeginScene();
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        for (const Quad& quad : m_quads) {
            m_device->SetTexture(0, quad.glyph ? m_font : m_sheet);
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.corners, sizeof(SpriteVertex));
        }
        // Corners in strip order: top left, top right, bottom left, bottom right. Black at alpha
        // 0x80 roughly halves the brightness, and depth 0 passes in front of everything drawn
        // before.
        FlatVertex fade[4] = {{-0.5f, -0.5f, 0.0f, 1, 0x80000000}, {639.5f, -0.5f, 0.0f, 1, 0x80000000},
                              {-0.5f, 479.5f, 0.0f, 1, 0x80000000}, {639.5f, 479.5f, 0.0f, 1, 0x80000000}};
        m_device->SetTexture(0, nullptr);
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, fade, sizeof(FlatVertex));
        m_device->EndScene();
    }

private:
    // A sheet of opaque, transparent and half-transparent texels, or a white glyph with soft edges.
    IDirect3DTexture9* MakeTexture(UINT width, UINT height, int kind)
    {
        IDirect3DTexture9* texture = nullptr;
        m_device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        for (UINT y = 0; y < height; ++y) {
            // Pitch is in bytes and may exceed width * 4, so the row offset is added before the
            // cast to texels.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < width; ++x) {
                // Sheet alpha goes by diagonals of 8x8 blocks: texel (0,0) is 0, (8,0) is 255 and
                // (10,0) is 128, since 10 % 5 is 0.
                std::uint32_t alpha = kind == 0 ? ((x / 8 + y / 8) % 3 == 0 ? 0u : ((x + y) % 5 == 0 ? 128u : 255u))
                                                : ((x * 7 + y * 3) % 256);
                std::uint32_t colour = kind == 0 ? (x * 0x010000u + y * 0x0100u + ((x ^ y) & 0xFF)) : 0x00FFFFFFu;
                // The mask is needed because x * 0x010000 runs into the alpha byte from x = 256
                // on.
                row[x] = (alpha << 24) | (colour & 0x00FFFFFFu);
            }
        }
        texture->UnlockRect(0);
        return texture;
    }

    void AddQuad(float left, float top, float size, float z, D3DCOLOR colour, float u0, float v0, float uvSize,
                 bool glyph)
    {
        Quad quad{};
        quad.glyph = glyph;
        // Direct3D 9 has pixel centres at whole coordinates, so the half-pixel shift maps texels
        // one to one: left 10 and size 64 span 9.5 to 73.5, covering pixels 10 to 73.
        quad.corners[0] = {left - 0.5f, top - 0.5f, z, 1, colour, u0, v0};
        quad.corners[1] = {left + size - 0.5f, top - 0.5f, z, 1, colour, u0 + uvSize, v0};
        quad.corners[2] = {left - 0.5f, top + size - 0.5f, z, 1, colour, u0, v0 + uvSize};
        quad.corners[3] = {left + size - 0.5f, top + size - 0.5f, z, 1, colour, u0 + uvSize, v0 + uvSize};
        m_quads.push_back(quad);
    }

    void MakeQuads()
    {
        // A fixed seed gives the same quads on each run, keeping timings comparable; adding or
        // reordering random() calls changes the scene.
        std::mt19937 random(20240601);
        for (int i = 0; i < 600; ++i) {
            float left = static_cast<float>(random() % 640) - 32;
            float top = static_cast<float>(random() % 480) - 32;
            // Depths lie above 0.6875 and up to 0.75, unsorted, so the depth test rejects part of
            // the sprites; glyphs at 0.1 stay in front.
            float z = 0.75f - static_cast<float>(random() % 4096) / 65536.0f;
            D3DCOLOR colour = i % 8 == 0 ? 0xC0FFFFFF : 0xFFFFFFFF;
            float u0 = static_cast<float>(random() % 8) * 64.0f / 512.0f;
            float v0 = static_cast<float>(random() % 8) * 64.0f / 512.0f;
            AddQuad(left, top, 64, z, colour, u0, v0, 64.0f / 512.0f, false);
        }
        for (int i = 0; i < 100; ++i) {
            float left = 20.0f + static_cast<float>(i % 20) * 28;
            float top = 300.0f + static_cast<float>(i / 20) * 32;
            AddQuad(left, top, 28, 0.1f, 0xFFFFE080, 0, 0, 28.0f / 32.0f, true);
        }
    }

    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DSurface9* m_depth = nullptr;
    IDirect3DTexture9* m_sheet = nullptr;
    IDirect3DTexture9* m_font = nullptr;
    std::vector<Quad> m_quads;
};

void BM_TypicalFrame(benchmark::State& state)
{
    CFrameScene scene;
    std::vector<double> milliseconds;
    milliseconds.reserve(1000);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.DrawFrame();
        auto end = std::chrono::steady_clock::now();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Only the middle element needs its sorted place; with 1000 samples that is index 500, the
    // upper of the two middle values.
    std::nth_element(milliseconds.begin(), milliseconds.begin() + milliseconds.size() / 2, milliseconds.end());
    double median = milliseconds[milliseconds.size() / 2];
    state.counters["median_ms"] = median;
    std::printf("median frame time over %zu frames: %.3f ms\n", milliseconds.size(), median);
}

BENCHMARK(BM_TypicalFrame)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
