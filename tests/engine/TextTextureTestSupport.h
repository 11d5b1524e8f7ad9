// The text-texture tests' fixture: the game's font added privately, a software device handed to the
// engine with the host's two render-state caches, and text textures made with the game's settings.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "LibraryState.h"
#include "Vemo.h"
#include "platform/GdiTestSupport.h"
#include "platform/d3d9.h"
#include "support/TempFolder.h"

// Holds one set of Initialize arguments per kind of text texture and a fixture that builds
// textures from them. SetUp adds the font, creates the device and publishes it through
// g_library.device and SetVemoAppData, so Make belongs after it. Make records each texture in
// m_texts, and TearDown releases those before the device and the Direct3D object. Tests can copy a
// preset and change single fields before passing it to Make.
struct TextSettings {
    int height = 28;
    int hashBits = 6;
    DWORD textColour = 0xFFFFFFFF;
    int glyphFormat = GGO_GRAY8_BITMAP;
    float gradation = 1.0f;
    int threshold = 0;
    int edgeWidth = 0;
    DWORD edgeColour = 0xFF000000;
    int shadowOffset = 2;
    DWORD shadowColour = 0xFF000000;
    bool proportional = false;
    int fullAdvance = 28;
    int halfAdvance = 14;
    bool measureBracket = false;

    // The game's three text textures.
    static TextSettings Shadowed() { return {}; }
    static TextSettings Edged()
    {
        TextSettings settings;
        settings.hashBits = 0;
        settings.edgeWidth = 4;
        settings.shadowOffset = 0;
        return settings;
    }
    static TextSettings Large()
    {
        // Both advances grow with the height, keeping the default proportions: 28 gives 28 and 14,
        // 64 gives 64 and 32.
        TextSettings settings;
        settings.height = 64;
        settings.hashBits = 0;
        settings.shadowOffset = 0;
        settings.fullAdvance = 64;
        settings.halfAdvance = 32;
        return settings;
    }
};

class TextTextureTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The call returns the number of fonts added, so 0 stops the set-up here; FR_PRIVATE keeps
        // the font to this process.
        ASSERT_EQ(AddFontResourceExA(gditest::kFontPath, FR_PRIVATE, nullptr), 1);
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_d3d, nullptr);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = 640;
        parameters.BackBufferHeight = 480;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = TRUE;
        ASSERT_EQ(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &parameters, &m_device),
                  D3D_OK);
        g_library.device = m_device;
        SetVemoAppData(nullptr, nullptr, &m_currentFVF, &m_currentTexture);
    }

    void TearDown() override
    {
        for (Vemo::CTextTexture* text : m_texts) {
            text->Release();
        }
        // A failed ASSERT leaves SetUp early but TearDown still runs, so either pointer may be
        // null here.
        if (m_device != nullptr) {
            m_device->Release();
        }
        if (m_d3d != nullptr) {
            m_d3d->Release();
        }
        // Resetting the state drops the pointer to the device just released, so the next test
        // starts from defaults.
        g_library = LibraryState{};
        RemoveFontResourceExA(gditest::kFontPath, FR_PRIVATE, nullptr);
        TempFolderTest::TearDown();
    }

    // A text texture set up with the game's face; null when Initialize fails (it is still released).
    Vemo::CTextTexture* Make(const TextSettings& s, const char* faceUtf8 = gditest::kJapaneseFamily)
    {
        Vemo::CTextTexture* text = CreateTextTexture();
        if (text == nullptr) {
            return nullptr;
        }
        // Recorded before Initialize so that TearDown also releases a texture whose set-up fails.
        m_texts.push_back(text);
        // The converted face name is a temporary that lives only until this call returns.
        const bool ready = text->Initialize(s.height, 200, Utf8ToSjis(faceUtf8).c_str(), s.hashBits, s.textColour, 0,
                                            false, s.glyphFormat, s.gradation, s.threshold, s.edgeWidth, s.edgeColour,
                                            s.shadowOffset, s.shadowColour, s.proportional, s.fullAdvance,
                                            s.halfAdvance, 0, 0.0f, s.measureBracket);
        return ready ? text : nullptr;
    }

    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    DWORD m_currentFVF = 0xFFFFFFFF;
    IDirect3DBaseTexture9* m_currentTexture = nullptr;
    std::vector<Vemo::CTextTexture*> m_texts;
};
