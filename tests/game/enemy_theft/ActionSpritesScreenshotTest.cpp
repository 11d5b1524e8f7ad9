// The sprites the special actions draw over an enemy, on the software device: the song's notes, the
// call for help and the level badge. The screenshots stay beside the build for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "MonsterActionTestWorld.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySec.h"
#include "frame/DrawSortObject.h"
#include "frame/GameMain.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "platform/d3d9.h"
#include "support/BackBufferPixel.h"
#include "support/DungeonFrame.h"
#include "support/GoldenScreen.h"

namespace {

// A captured frame is a flat list of rows this wide, so the pixel at x, y has the index y * 640 +
// x.
constexpr int kScreenWidth = 640;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr float kDepth = 0.5f;

// Renders the bare scene once in SetUp; the tests then draw one sprite on top of the same scene
// and look at what differs from that baseline in chosen areas. The camera and the floor therefore
// have to stay as SetUp left them.
class SpecialSpritesScreenshotTest : public SpecialActionTest {
protected:
    void SetUp() override
    {
        SpecialActionTest::SetUp();
        // A skip in SetUp also keeps the test body from running, so no test sees an empty
        // baseline.
        if (!world.Floor().Game().engine.HasGameData()) {
            GTEST_SKIP() << "the game data has not been built";
        }
        // The empty callback draws nothing extra. Whatever a test adds to the scene later counts
        // as a change, just as the sprite under test does.
        m_baseline = RenderDungeonFrame([] {});
    }

    int Changed(const std::vector<DWORD>& frame, const ScreenArea& area) const
    {
        return CountChangedPixels(frame, m_baseline, area);
    }

    // Pixels of the area whose every channel lies within a quarter of the colour's.
    static int Count(const std::vector<DWORD>& frame, const ScreenArea& area, DWORD colour)
    {
        // Compares the three low bytes and leaves the top one out. For 0xFF0000 the pixel 0xC01030
        // is near, its channels being off by 63, 16 and 48, while 0xBE0000 is not, its red being
        // off by 65.
        auto near = [colour](DWORD pixel) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>(pixel >> shift & 0xFF);
                const int b = static_cast<int>(colour >> shift & 0xFF);
                if (std::abs(a - b) > 0x40) {
                    return false;
                }
            }
            return true;
        };
        int n = 0;
        // Right and bottom are exclusive, so an area from cx - 8 to cx + 8 is 16 pixels wide. The
        // area has to lie on the screen, as the index below is not clamped.
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                n += near(frame[static_cast<size_t>(y * kScreenWidth + x)]) ? 1 : 0;
            }
        }
        return n;
    }

    // Writes the picture as the last render left it, so call it before another frame is drawn. The
    // assertion inside leaves only this helper; the calling test goes on with the failure
    // recorded.
    void Save(const char* name)
    {
        ASSERT_TRUE(world.Floor().Game().SaveScreenshot((m_folder / name).string().c_str()));
    }

    // The screen position of a cell's top-left corner.
    static float ScreenX(int cellX) { return static_cast<float>(cellX * 64) - g_pMap->snappedCameraX; }
    static float ScreenY(int cellY) { return static_cast<float>(cellY * 64) - g_pMap->snappedCameraY; }

    const std::filesystem::path m_folder = ScreenshotFolder();
    std::vector<DWORD> m_baseline;
};

TEST_F(SpecialSpritesScreenshotTest, NotesFlyOutwardInTheirColoursAndFadeAtTheEnd)
{
    // The note slots are shared state of g_pEnemySec. They are first all set to -1, so that just
    // the three notes filled in below can show.
    CEnemySec& sec = *g_pEnemySec;
    for (CEnemySec::NoteParticle& note : sec.noteParticles) {
        note.frame = -1;
    }
    const float pi = std::numbers::pi_v<float>;
    sec.noteParticles[0] = {0.0f, 0xFF0000, 0};        // at the enemy's centre
    sec.noteParticles[1] = {pi / 2, 0x00FF00, 14};     // 24 pixels below it
    sec.noteParticles[2] = {pi, 0x0000FF, 27};         // 46 pixels left of it, nearly faded
    // No enemy needs to stand there: DrawNotes takes the cell's corner on the screen, here two
    // cells to the right of the heroine.
    const float x = ScreenX(H().cellX + 2);
    const float y = ScreenY(H().cellY);
    const std::vector<DWORD> frame = RenderDungeonFrame([&] { sec.DrawNotes(x, y, kDepth, kWhite); });
    Save("enemy-special-notes.png");

    // Half of a 64 pixel cell leads from its corner to its centre, from which the notes fly out.
    const int cx = static_cast<int>(x) + 32;
    const int cy = static_cast<int>(y) + 32;
    EXPECT_GT(Count(frame, {cx - 8, cy - 8, cx + 8, cy + 8}, 0xFF0000), 15);
    // The box spans 16 to 32 pixels below the centre, around the note's distance of 24. Screen y
    // grows downward, so the angle pi / 2 points down.
    EXPECT_GT(Count(frame, {cx - 8, cy + 16, cx + 8, cy + 32}, 0x00FF00), 15);
    // The last frame's note is an eighth opaque: it tints the floor but never shows its blue.
    const ScreenArea faded = {cx - 54, cy - 8, cx - 38, cy + 8};
    EXPECT_GT(Changed(frame, faded), 20);
    EXPECT_EQ(Count(frame, faded, 0x0000FF), 0);
    // No note flies up and to the right, so a change here would come from a slot that should be
    // unused.
    EXPECT_EQ(Changed(frame, {cx + 16, cy - 40, cx + 40, cy - 16}), 0);
}

TEST_F(SpecialSpritesScreenshotTest, TheCallForHelpSpellsOutLetterByLetter)
{
    CEnemySec& sec = *g_pEnemySec;
    const float x = ScreenX(H().cellX + 2);
    const float y = ScreenY(H().cellY);
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    // Glyph i stands at x + 5, 19, 31, 42, 54, from frame 4i on.
    const ScreenArea firstGlyph = {left + 5, top - 4, left + 19, top + 21};
    const ScreenArea lastGlyph = {left + 54, top - 4, left + 60, top + 21};

    // At frame 2 the first glyph, due from frame 0, is out, while the last, with i = 4, is not due
    // before frame 16.
    sec.miscFrame = 2;
    std::vector<DWORD> frame = RenderDungeonFrame([&] { sec.DrawCallForHelp(x, y, kDepth, kWhite); });
    EXPECT_GT(Changed(frame, firstGlyph), 10);
    EXPECT_EQ(Changed(frame, lastGlyph), 0);

    // Frame 30 lies after the last glyph's start at 16 and before the fade is over at 48, so the
    // whole word stands.
    sec.miscFrame = 30;
    frame = RenderDungeonFrame([&] { sec.DrawCallForHelp(x, y, kDepth, kWhite); });
    Save("enemy-special-call-for-help.png");
    EXPECT_GT(Changed(frame, firstGlyph), 10);
    EXPECT_GT(Changed(frame, lastGlyph), 10);
    EXPECT_GT(CountBrightBackBufferPixels(left, top, left + 64, top + 21), 10);

    sec.miscFrame = 48;  // faded out
    frame = RenderDungeonFrame([&] { sec.DrawCallForHelp(x, y, kDepth, kWhite); });
    EXPECT_EQ(Changed(frame, {left, top - 10, left + 64, top + 21}), 0);
}

TEST_F(SpecialSpritesScreenshotTest, TheLevelBadgeShowsHowFarUpItsFamilyTheKindStands)
{
    EnemyData* enemy = Place(0, 2, 0, 0, 0);
    // The enemy was placed after the baseline was taken, so its visible sprite would count as
    // changed pixels in the label and digit areas.
    enemy->conditions |= 1u << ConditionInvisible;  // the scene leaves its sprite out; the badge stays
    const int left = static_cast<int>(ScreenX(enemy->x));
    const int top = static_cast<int>(ScreenY(enemy->y));
    const ScreenArea label = {left + 20, top + 40, left + 46, top + 64};
    const ScreenArea digit = {left + 47, top + 40, left + 63, top + 64};
    // The same enemy changes its kind in place, so position and floor stay equal and two badges
    // can differ just by what the kind brings about.
    auto badge = [&](int kind) {
        enemy->kind = kind;
        return RenderDungeonFrame([&] { g_pEnemySec->DrawLevelBadge(enemy, kDepth, kWhite); });
    };
    // Cuts out the digit's area so that two badges can be compared pixel for pixel with each other
    // instead of with the baseline.
    auto digitPixels = [&](const std::vector<DWORD>& frame) {
        std::vector<DWORD> pixels;
        for (int y = digit.top; y < digit.bottom; ++y) {
            for (int x = digit.left; x < digit.right; ++x) {
                pixels.push_back(frame[static_cast<size_t>(y * kScreenWidth + x)]);
            }
        }
        return pixels;
    };

    const std::vector<DWORD> first = badge(0);
    Save("enemy-level-badge.png");
    EXPECT_GT(Changed(first, label), 30);
    EXPECT_GT(Changed(first, digit), 20);
    // Kinds 0 and 3 are the two ends of one family, so their digits must look different.
    const std::vector<DWORD> last = badge(3);
    EXPECT_NE(digitPixels(first), digitPixels(last));
    EXPECT_EQ(digitPixels(badge(7)), digitPixels(last));  // the last of the next family

    // While she cannot recognise enemies, kind 0 must show neither its own digit nor that of kind
    // 3. The condition is cleared again before the checks that follow.
    H().AddCondition(ConditionUnrecognisable, 10, false, false);
    const std::vector<DWORD> unknown = badge(0);
    EXPECT_NE(digitPixels(unknown), digitPixels(first));
    EXPECT_NE(digitPixels(unknown), digitPixels(last));
    H().ClearConditions(false, false);

    // The shopkeeper stands alone in its family, and nothing is drawn while she is busy.
    EXPECT_EQ(Changed(badge(8), {left, top, left + 64, top + 64}), 0);
    // Kind 0 showed a badge earlier, so its absence now is due to her state.
    H().actionState = StateMenu;
    EXPECT_EQ(Changed(badge(0), {left, top, left + 64, top + 64}), 0);
}

using LevelDigitTest = SpecialActionTest;

TEST_F(LevelDigitTest, TheDigitCountsTheStrongerKindsOfTheFamily)
{
    struct Case {
        int kind;
        bool shown;
        int digit;
    };
    // The digit is the distance from the first kind of the family: 14 gives 0 and 17 gives 17 - 14
    // = 3. Kinds 8 and 13 get no digit, and the count starts again at 0 with the kind after each
    // of them.
    const Case cases[] = {{0, true, 0}, {2, true, 2}, {3, true, 3}, {7, true, 3},  {8, false, 0},
                          {9, true, 0}, {13, false, 0}, {14, true, 0}, {17, true, 3}, {177, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Starts at a value no case expects, so a call that reports a digit without writing one
        // fails.
        int digit = -1;
        EXPECT_EQ(g_pEnemySec->GetLevelDigit(c.kind, &digit), c.shown);
        if (c.shown) {
            EXPECT_EQ(digit, c.digit);
        }
    }
}

}  // namespace
