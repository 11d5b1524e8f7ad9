/*
 * Checks how the message window moves lines from pending to shown, when it hides them, and what
 * its history keeps. Tests write numbered lines with Say and advance time with Frames, so each
 * expected text tells which line it is and each count is in Update calls. Writing a line raises
 * the hold, and the window hides only after ReleaseHold and a full count of frames. SetUp resets
 * the window after the map starts, so each test begins with an empty window and history.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/HeroineTestWorld.h"
#include "LogTestSupport.h"
#include "heroine/Character.h"
#include "presentation/MessageEventKind.h"
#include "support/TempFolder.h"

namespace {

// The window's ring, scrolling, hold and hide counts, and the floor's history.
class MessageLogTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnMap(HeroineTestWorld::kSmallRoom);
        g_pMessageWindow->Reset(false, false);
    }

    // The number becomes part of the text, which lets a test tell which lines are left and in what
    // order.
    static void Say(int n) { g_pMessageWindow->ShowHeroineEvent(HeroineHpRestored, n, 0); }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            g_pMessageWindow->Update();
        }
    }

    HeroineTestWorld world;
    // Bound when the fixture is constructed, after world but before SetUp. The global must point
    // at the window by then and must not be replaced later, or log would refer to the old one.
    CMessageWindow& log = *g_pMessageWindow;
};

TEST_F(MessageLogTest, TheFirstLinesOfAFloorAppearAtOnceAndLaterOnesScrollInEightFramesEach)
{
    Say(1);  // fresh: no scrolling
    EXPECT_EQ(log.shownCount, 1);
    EXPECT_EQ(log.pendingCount, 0);
    Say(2);
    Say(3);
    Say(4);  // each new line first finishes the scroll of the one before
    EXPECT_EQ(log.shownCount, 2);
    EXPECT_EQ(log.pendingCount, 1);
    EXPECT_EQ(WindowTexts(), (std::vector<std::u16string>{u"リロのHPが 2回復した", u"リロのHPが 3回復した",
                                                          u"リロのHPが 4回復した"}));
    Frames(7);
    EXPECT_TRUE(log.IsScrolling());
    EXPECT_EQ(log.frameCounter, 7);
    Frames(1);
    EXPECT_FALSE(log.IsScrolling());
    EXPECT_EQ(WindowTexts(), (std::vector<std::u16string>{u"リロのHPが 3回復した", u"リロのHPが 4回復した"}));
}

TEST_F(MessageLogTest, ATwoLineEventOnAnEmptyLogShowsBothLinesAtOnce)
{
    Say(1);
    // Empties the window without a Reset. An empty window is thus enough for lines to appear at
    // once, even when the floor already has messages.
    log.Hide();
    g_pMessageWindow->ShowHeroineEvent(HeroineAskPayment, 100, 0);
    EXPECT_EQ(log.shownCount, 2);
    EXPECT_EQ(log.pendingCount, 0);
}

TEST_F(MessageLogTest, WhileAnimationsAreSkippedLinesReplaceTheWindowAndOnlyChargeLinesAreWritten)
{
    Say(1);
    Say(2);
    g_pCharacter->skipAnimation = 1;
    // The first two lines raised the hold. It is lowered by hand so that the check below shows
    // that the skipped events do not raise it again.
    log.hold = false;
    Say(3);
    g_pMessageWindow->ShowBattleEvent(BattleMissed, nullptr, nullptr, 0, false);
    g_pMessageWindow->QueueIdentified(IdentifiedSeemsToBe, nullptr);
    EXPECT_EQ(log.historyCount, 2);
    EXPECT_FALSE(log.hold);
    const ItemData staff = NamedItem(u"杖", 0);
    g_pMessageWindow->ShowChargeEvent(ChargeStrengthUp, &staff, 2);
    EXPECT_EQ(WindowTexts(), (std::vector<std::u16string>{u"杖の強さが 2上がった"}));
    EXPECT_EQ(log.pendingCount, 0);
    EXPECT_EQ(log.historyCount, 3);
    g_pCharacter->skipAnimation = 0;
}

TEST_F(MessageLogTest, TheWindowHides120FramesAfterTheHoldIsReleased)
{
    Say(1);
    // Far more than 120 frames, yet nothing hides, because frames do not count while the hold is
    // up.
    Frames(500);
    EXPECT_EQ(log.shownCount, 1);  // held
    log.ReleaseHold();
    Frames(119);
    EXPECT_EQ(log.shownCount, 1);
    Frames(1);
    EXPECT_EQ(log.shownCount, 0);
    // Lines written after a hide fill the empty window at once; the count restarts with each.
    Say(2);
    log.ReleaseHold();
    Frames(100);
    Say(3);
    log.ReleaseHold();
    EXPECT_EQ(log.pendingCount, 0);
    Frames(119);
    EXPECT_EQ(log.shownCount, 2);
    Frames(1);
    EXPECT_EQ(log.shownCount, 0);
}

TEST_F(MessageLogTest, TheHistoryKeepsTheLast200LinesAndARepeatedWindWarningOnce)
{
    // One line more than the history holds. Value 0 is overwritten, so the oldest entry left is 1
    // and the newest is 200; in a full ring the start and the write position coincide.
    for (int i = 0; i < 201; ++i) {
        Say(i);
    }
    EXPECT_EQ(log.historyCount, 200);
    EXPECT_EQ(log.historyStart, log.historyWrite);
    EXPECT_EQ(HistoryTexts().front(), u"リロのHPが 1回復した");
    EXPECT_EQ(HistoryTexts().back(), u"リロのHPが 200回復した");

    log.Reset(false, false);
    // The second call repeats the first and adds nothing to the history. The third has another
    // value and another text, so it is recorded.
    g_pMessageWindow->ShowHeroineEvent(HeroineWind, 0, 0);
    g_pMessageWindow->ShowHeroineEvent(HeroineWind, 0, 0);
    g_pMessageWindow->ShowHeroineEvent(HeroineWind, 1, 0);
    EXPECT_EQ(WindowTexts().back(), u"強い風が吹いてきた");
    EXPECT_EQ(HistoryTexts(), (std::vector<std::u16string>{u"風が吹いてきた", u"強い風が吹いてきた"}));
    log.Reset(false, false);  // the next floor
    g_pMessageWindow->ShowHeroineEvent(HeroineWind, 0, 0);
    EXPECT_EQ(log.historyCount, 1);
}

TEST_F(MessageLogTest, TheHistoryKnobFitsTheTrackInWholePixels)
{
    struct Case {
        int lines;
        bool scrollbar;
        float knob;
    };
    // The expected knob lengths match 344 x 10 / lines rounded up: 11 lines give 312.7, so 313; 20
    // give exactly 172; 200 give 17.2, so 18. Ten lines fit without a scrollbar. The step is not
    // rounded: 20 lines give 17.2.
    for (const Case& c : {Case{10, false, 0}, Case{11, true, 313}, Case{20, true, 172}, Case{200, true, 18}}) {
        SCOPED_TRACE(c.lines);
        log.Reset(false, false);
        for (int i = 0; i < c.lines; ++i) {
            Say(i);
        }
        log.PrepareHistory();
        EXPECT_EQ(log.hasScrollbar, c.scrollbar);
        if (c.scrollbar) {
            EXPECT_EQ(log.knobLength, c.knob);
            EXPECT_FLOAT_EQ(log.knobStep, 344.0f / static_cast<float>(c.lines));
        }
    }
}

}  // namespace
