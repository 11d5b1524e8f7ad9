// Drawing text on the software device: texel placement, tint, clipping, wrapping, the end position and
// the host's render-state caches.
#include <string>

#include "TextTextureTestSupport.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Far beyond the screen in each direction, so passing these values switches off wrapping and
// clipping in practice.
constexpr float kNoLimit = 65536.0f;
constexpr float kNoClipTop = -1024.0f;

// The screen's pixels (RGB) after one frame, drawn with the game's blending over black.
using Screen = std::vector<DWORD>;

class DrawTest : public TextTextureTest {
protected:
    void BeginFrame()
    {
        // Source alpha over an opaque black target: a solid texel shows its own colour and an
        // empty one leaves 0, so the tests can predict both exactly.
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_device->BeginScene();
    }

    Screen EndFrame()
    {
        m_device->EndScene();
        Screen screen;
        IDirect3DSurface9* backBuffer = nullptr;
        D3DLOCKED_RECT locked{};
        if (FAILED(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) ||
            FAILED(backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            // ADD_FAILURE records the error but doesn't end the test, and the screen returned is
            // empty. At doesn't check its index, so a caller must not read from such a screen.
            ADD_FAILURE() << "back buffer not readable";
            return screen;
        }
        for (int y = 0; y < kScreenHeight; ++y) {
            // Pitch is the distance between rows in bytes and may exceed the width, so the row is
            // found by byte arithmetic before the cast to DWORD.
            const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < kScreenWidth; ++x) {
                // Drops the top byte, so comparisons see only red, green and blue.
                screen.push_back(row[x] & 0xFFFFFF);
            }
        }
        backBuffer->UnlockRect();
        backBuffer->Release();
        return screen;
    }

    // Draws one text in a frame of its own.
    Screen Draw(Vemo::CTextTexture* text, float x, float y, const std::u16string& source, float clipTop = kNoClipTop,
                float clipBottom = kNoLimit, DWORD colour = 0xFFFFFFFF)
    {
        // Each call clears the target first, so two results can be compared without traces of the
        // earlier text.
        BeginFrame();
        EXPECT_TRUE(text->DrawText(x, y, 0.0f, colour, source.c_str(), nullptr, int(source.size()), 0, kNoLimit,
                                   clipTop, clipBottom, 0));
        return EndFrame();
    }

    static DWORD At(const Screen& screen, int x, int y) { return screen[std::size_t(y * kScreenWidth + x)]; }

    // Without a shadow the texture holds the glyph alone, and each visible pixel comes from the
    // outline itself.
    Vemo::CTextTexture* MakePlain()
    {
        TextSettings settings = TextSettings::Shadowed();
        settings.shadowOffset = 0;
        return Make(settings);
    }
};

// The half-pixel shift puts texel (i, j) on pixel (pen + x offset + i, line top + y offset + j), and
// the vertex colour tints the white glyph.
TEST_F(DrawTest, EachTexelLandsOnOneScreenPixelInTheVertexColour)
{
    Vemo::CTextTexture* text = MakePlain();
    ASSERT_NE(text, nullptr);
    const Vemo::Glyph* glyph = text->GetGlyph(u'あ');
    ASSERT_NE(glyph, nullptr);
    // The texels are copied out and the texture unlocked before it is drawn.
    std::vector<DWORD> texels;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(glyph->texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (int j = 0; j < glyph->height; ++j) {
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + j * locked.Pitch);
        texels.insert(texels.end(), row, row + glyph->width);
    }
    glyph->texture->UnlockRect(0);

    const Screen screen = Draw(text, 100, 50, u"あ", kNoClipTop, kNoLimit, 0xFFFFC040);
    ASSERT_FALSE(screen.empty());
    const int left = 100 + glyph->offsetX;
    const int top = 50 + glyph->offsetY;
    // The loops run one pixel beyond the glyph on each side, where alpha counts as 0, so a glyph
    // drawn too large or shifted by one pixel is noticed.
    for (int y = top - 1; y <= top + glyph->height; ++y) {
        for (int x = left - 1; x <= left + glyph->width; ++x) {
            const bool inside = x >= left && y >= top && x < left + glyph->width && y < top + glyph->height;
            const DWORD alpha = inside ? texels[std::size_t((y - top) * glyph->width + (x - left))] >> 24 : 0;
            // Only solid and empty texels are compared. Partly covered ones depend on the rounding
            // of the blend and are skipped.
            if (alpha == 255) {
                EXPECT_EQ(At(screen, x, y), 0xFFC040u) << x << "," << y;
            } else if (alpha == 0) {
                EXPECT_EQ(At(screen, x, y), 0u) << x << "," << y;
            }
        }
    }
    // The host keeps its own record of the vertex format and texture set last, so after drawing it
    // must name what the text left on the device.
    EXPECT_EQ(m_currentFVF, 0x144u);
    EXPECT_EQ(m_currentTexture, glyph->texture);
}

// A glyph crossing a clipping line keeps exactly the rows on the visible side, each where it was.
TEST_F(DrawTest, AClippedGlyphShowsItsUncutRowsInPlace)
{
    Vemo::CTextTexture* text = MakePlain();
    ASSERT_NE(text, nullptr);
    const Vemo::Glyph* glyph = text->GetGlyph(u'腹');
    ASSERT_NE(glyph, nullptr);
    const int top = 50 + glyph->offsetY;
    // The unclipped picture serves as the reference, so the test needs no knowledge of the glyph's
    // shape.
    const Screen whole = Draw(text, 100, 50, u"腹");
    struct Case {
        const char* name;
        // Offsets from the glyph's top, with the upper line included and the lower one excluded: 5
        // and 15 leave rows 5 to 14. The values -100 and 100 lie outside the glyph and cut
        // nothing.
        int clipTop, clipBottom;  // rows from the glyph's top
    } cases[] = {{"cut at the bottom", -100, 10}, {"cut at the top", 7, 100}, {"cut at both", 5, 15}};
    for (const Case& c : cases) {
        const Screen cut = Draw(text, 100, 50, u"腹", float(top + c.clipTop), float(top + c.clipBottom));
        for (int y = top; y < top + glyph->height; ++y) {
            const bool visible = y >= top + c.clipTop && y < top + c.clipBottom;
            for (int x = 90; x < 140; ++x) {
                ASSERT_EQ(At(cut, x, y), visible ? At(whole, x, y) : 0u) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(DrawTest, TheEndPositionFollowsAdvancesWrapsAndTheBottomClip)
{
    Vemo::CTextTexture* text = Make(TextSettings::Shadowed());
    ASSERT_NE(text, nullptr);
    struct Case {
        const char16_t* text;
        float maxWidth;
        float lineHeight;
        float clipBottom;
        int minAdvance;
        // Wide characters advance 28 and narrow ones 14, blanks included. The second case is 28 +
        // 14 + 14 + 14 + 28 = 98, and with a minimum of 40 its five characters give 200. Three
        // blocks at a width of 60 put two on the first line, since 84 is too wide, and the third
        // ends at 28.
        float endX;  // from the origin
    } cases[] = {
        {u"", kNoLimit, 0, kNoLimit, 0, 0},
        {u"あa b\u3000", kNoLimit, 0, kNoLimit, 0, 98},
        {u"あa b\u3000", kNoLimit, 0, kNoLimit, 40, 200},  // a minimum advance spaces blanks too
        {u"■■■", 60, 40, kNoLimit, 0, 28},
        {u"ああ   ", 60, 0, kNoLimit, 0, 98},  // spaces never wrap
        {u"あ\nい", kNoLimit, 30, 130, 0, 0},  // the line starting at the clip ends the drawing
        {u"あ\nい", kNoLimit, 30, 131, 0, 28},
    };
    for (const Case& c : cases) {
        const std::u16string source = c.text;
        // Starts at a value that no case expects, so a call that leaves it unwritten fails.
        float endX = -1;
        BeginFrame();
        // The origin is at y = 100, so with a line height of 30 the second line starts at 130. A
        // bottom clip of 130 ends the drawing there with x back at the origin, while 131 still
        // lets the character through.
        EXPECT_TRUE(text->DrawText(20, 100, 0, 0xFFFFFFFF, c.text, &endX, int(source.size()), c.lineHeight,
                                   c.maxWidth, kNoClipTop, c.clipBottom, c.minAdvance))
            << Utf16ToUtf8(source);
        EndFrame();
        EXPECT_EQ(endX, 20 + c.endX) << Utf16ToUtf8(source) << " min " << c.minAdvance;
        // MeasureWrapped takes neither a minimum advance nor a clip, so the two results can agree
        // only where the drawing used neither.
        if (c.minAdvance == 0 && c.clipBottom == kNoLimit) {
            float end[2] = {};
            text->MeasureWrapped(c.text, int(source.size()), end, c.lineHeight, c.maxWidth);
            EXPECT_EQ(end[0], c.endX) << "measured as drawn: " << Utf16ToUtf8(source);
        }
    }
}

TEST_F(DrawTest, AWrappedGlyphIsDrawnOnTheNextLine)
{
    Vemo::CTextTexture* text = MakePlain();
    ASSERT_NE(text, nullptr);
    const Vemo::Glyph* block = text->GetGlyph(u'■');
    ASSERT_NE(block, nullptr);
    BeginFrame();
    ASSERT_TRUE(text->DrawText(20, 100, 0, 0xFFFFFFFF, u"■■■", nullptr, 3, 40, 60, kNoClipTop, kNoLimit, 0));
    const Screen screen = EndFrame();
    // The middle of the block is solid, so one pixel there tells whether a block was drawn. The
    // others are found by adding the advance of 28 or the line height of 40.
    const int centreX = 20 + block->offsetX + block->width / 2;
    const int centreY = 100 + block->offsetY + block->height / 2;
    EXPECT_EQ(At(screen, centreX + 28, centreY), 0xFFFFFFu) << "second block on the first line";
    EXPECT_EQ(At(screen, centreX + 56, centreY), 0u) << "no third block on the first line";
    EXPECT_EQ(At(screen, centreX, centreY + 40), 0xFFFFFFu) << "third block at the start of the second line";
}

}  // namespace
