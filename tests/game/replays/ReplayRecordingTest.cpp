// Recording: the limits of a floor's command list, the answers and flags ORed into its last
#include <algorithm>
// command, the scroll kinds noted, the reseed records, and nothing recorded while playing back.
#include "ReplayFixture.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "heroine/Character.h"
#include "scenes/Replay.h"

class ReplayRecordingTest : public ReplayFixture {
protected:
    // Makes floor 3 the current one, so that the recorder writes there. The fixture fills only
    // floors 1 and 2, so this record starts without commands.
    ReplayFloorRecord& Floor3()
    {
        g_pMap->floorNumber = 3;
        return g_pReplay->floorRecords[3];
    }
};

TEST_F(ReplayRecordingTest, TheFullCommandListKeepsTakingAnswersOnItsLastCommand)
{
    ReplayFloorRecord& record = Floor3();
    // One command more than the list holds. The note is the low byte of the index, so the last
    // entry shows whether the surplus command was dropped or overwrote it.
    for (int i = 0; i < kReplayMaxCommands + 1; ++i) {
        g_pReplay->RecordCommand(CommandTalk, 0, 0, static_cast<BYTE>(i));
    }
    EXPECT_EQ(record.commandCount, kReplayMaxCommands);
    EXPECT_EQ(record.commands[kReplayMaxCommands - 1].note, static_cast<BYTE>(kReplayMaxCommands - 1));
    g_pReplay->RecordPromptAnswer(true, false);
    g_pReplay->MarkLastCommand({.pickUp = true});
    // 3 is the bits 1 and 2 together: the mark is ORed onto the answer and does not replace it.
    EXPECT_EQ(record.commands[kReplayMaxCommands - 1].argument, 3);
}

TEST_F(ReplayRecordingTest, MarksAndAnswersNeedACommandAndAYes)
{
    ReplayFloorRecord& record = Floor3();
    // With an empty list there is no last command to change, and the first entry must stay
    // untouched.
    g_pReplay->MarkLastCommand({.pickUp = true, .treadTrap = true, .pickUpTrapItem = true});
    g_pReplay->RecordPromptAnswer(true, true);
    EXPECT_EQ(record.commandCount, 0);
    EXPECT_EQ(record.commands[0].argument, 0);
    g_pReplay->RecordCommand(CommandTalk, 0, 0, 0);
    g_pReplay->RecordPromptAnswer(false, true);
    EXPECT_EQ(record.commands[0].argument, 0);
    g_pReplay->RecordPromptAnswer(true, true);
    EXPECT_EQ(record.commands[0].argument, 1);
}

TEST_F(ReplayRecordingTest, AReadScrollPacksItsSlotsAndFacing)
{
    struct Case {
        MenuAction action;
        BYTE facing;
        BYTE byte1;
        BYTE byte2;
    };
    MenuAction underfoot;
    underfoot.slotIsFloorItem = 1;
    underfoot.targetSlot = 7;
    underfoot.targetChosen = 1;
    MenuAction onTheFloorItem;
    onTheFloorItem.slot = 19;
    onTheFloorItem.targetIsFloorItem = 1;
    // The first byte holds the facing in its low three bits and the target slot above them; the
    // second holds the scroll's slot, plus 32 when a target was chosen. Slot 20 stands for the
    // item on the floor. Facing 5 with target 7 gives 5 + 56 = 61, and facing 9 is cut to 1, so
    // with a floor target it gives 1 + 160 = 161.
    const Case cases[] = {
        {underfoot, 5, 5 | 7 << 3, 20 | 32},
        {onTheFloorItem, 9, 1 | 20 << 3, 19},
    };
    ReplayFloorRecord& record = Floor3();
    for (const Case& c : cases) {
        g_pReplay->RecordActionCommand(c.action, c.facing, 0x11);
        const ReplayCommand& command = record.commands[record.commandCount - 1];
        EXPECT_EQ(command.kind, CommandReadScroll);
        EXPECT_EQ(command.direction, c.byte1);
        EXPECT_EQ(command.argument, c.byte2);
        EXPECT_EQ(command.note, 0x11);
    }
}

TEST_F(ReplayRecordingTest, AListedScrollKindKeepsItsFirstLearnStep)
{
    ReplayFloorRecord& record = Floor3();
    g_pReplay->RecordCommand(CommandReadScroll, 0, 0, 0);
    // Kind 14 has entry 2 of the list. It is learned after one command, so its step is 1; learning
    // it again after the second command must not move that to 2.
    g_pReplay->RecordScrollLearned(14);
    g_pReplay->RecordScrollLearned(1);  // not listed
    g_pReplay->RecordCommand(CommandReadScroll, 0, 0, 0);
    g_pReplay->RecordScrollLearned(14);
    EXPECT_EQ(record.learnedHere[2], 1);
    EXPECT_EQ(record.learnSteps[2], 1);
    // Exactly one entry is set, so the unlisted kind has not marked another one.
    EXPECT_EQ(std::count(std::begin(record.learnedHere), std::end(record.learnedHere), 1), 1);
}

TEST_F(ReplayRecordingTest, ReseedsAtOneStepShareARecordAndTheSumCoversThemAll)
{
    Floor3();
    const std::size_t before = g_pReplay->reseeds.size();
    g_pReplay->AddReseed(1, 2);
    // No command lies between the two calls, so the second replaces the seeds of the first in the
    // same record.
    g_pReplay->AddReseed(3, 4);
    ASSERT_EQ(g_pReplay->reseeds.size(), before + 1);
    EXPECT_EQ(g_pReplay->reseeds.back().seed0, 3u);
    // Added up anew over all records, the fixture's included. A stored sum that still held the
    // replaced seeds 1 and 2 would differ.
    DWORD sum = 0;
    for (const ReseedRecord& r : g_pReplay->reseeds) {
        sum += r.seed0 + r.seed1 + r.floor + r.step;
    }
    EXPECT_EQ(g_pReplay->head.reseedSum, sum);
    EXPECT_EQ(g_pReplay->head.reseedCount, g_pReplay->reseeds.size());
}

TEST_F(ReplayRecordingTest, PlayingBackRecordsNothingButTheScrollNote)
{
    ReplayFloorRecord& record = Floor3();
    g_pReplay->RecordCommand(CommandWait, 0, 0, 0);
    const std::vector<unsigned char> before = FileImage();
    g_pReplay->playingBack = true;
    g_pReplay->RecordCommand(CommandWait, 0, 0, 0);
    g_pReplay->RecordActionCommand(MenuAction{}, 0, 0);
    g_pReplay->MarkLastCommand({.pickUp = true, .treadTrap = true, .pickUpTrapItem = true});
    g_pReplay->RecordPromptAnswer(true, true);
    g_pReplay->AddReseed(5, 6);
    g_pReplay->SetResult(ScoreRecord{});
    g_pReplay->Reset();
    g_pReplay->RecordFloorStart();
    g_pReplay->RecordScrollLearned(0);
    g_pReplay->playingBack = false;
    EXPECT_EQ(record.learnedHere[0], 1);
    // The scroll note is the one change allowed during playback. It is taken back by hand, so that
    // a difference in the image can only come from the other calls.
    record.learnedHere[0] = 0;
    record.learnSteps[0] = 0;
    EXPECT_EQ(FileImage(), before);
}
