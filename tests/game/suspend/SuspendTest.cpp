// Suspending a run and resuming it from the title: once, by the user who made the save, from the
// very file, and never from a snapshot the game cannot hold.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SuspendFixture.h"
#include "common/LittleEndian.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyData.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayDungeon.h"
#include "frame/Random.h"
#include "headless/FixedSeeds.h"
#include "heroine/Character.h"
#include "heroine/ItemData.h"
#include "platform/registry.h"
#include "scenes/Interruption.h"
#include "scenes/Replay.h"
#include "scenes/SaveFile.h"
#include "scenes/Title.h"

namespace {

// Covers script entries 0 to 5, so the tests that play on continue at index 6.
constexpr int kCommandsBeforeSuspend = 6;

bool SaveExists()
{
    // The overload with an error code answers false on failure where the plain one would throw.
    std::error_code ignored;
    return std::filesystem::exists(SaveFilePath(CInterruption::kFilePath), ignored);
}

// The per-user store keeps the suspend file's creation time; deleting the file must take it along.
bool StoreKeepsACreationTime()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path times = std::filesystem::path(config != nullptr ? config : "") / "Quillmoor" / "CreationTimes";
    std::error_code ignored;
    // The existence test has to come first: is_empty answers false for a missing folder, which its
    // negation would turn into a stored creation time.
    return std::filesystem::exists(times, ignored) && !std::filesystem::is_empty(times, ignored);
}

// Offsets count bytes from the start of the unpacked snapshot, checksum word included. The
// checksum is left stale here; RepackSnapshot computes it again.
void Set32(std::vector<BYTE>& snapshot, std::size_t offset, DWORD value)
{
    StoreLE32(snapshot.data() + offset, value);
}

// The length at 124416 counts UTF-16 units and the text follows at 124420, two bytes a unit. No
// terminator is written, so the length alone marks where the name ends.
void SetPath(std::vector<BYTE>& snapshot, const std::u16string& name)
{
    Set32(snapshot, 124412, 4);  // a custom dungeon
    Set32(snapshot, 124416, static_cast<DWORD>(name.size()));
    for (std::size_t i = 0; i < name.size(); ++i) {
        StoreLE16(snapshot.data() + 124420 + 2 * i, name[i]);
    }
}

// The snapshot's enemies replaced by `count` enemies in a row from (5, 5), without packs or a
// scapegoat; the first is whole but for what the change makes of it.
void SetEnemies(std::vector<BYTE>& snapshot, int count, const std::function<void(EnemyData&)>& change = {})
{
    for (int i = 0; i < count; ++i) {
        EnemyData enemy{};
        enemy.x = enemy.previousX = 5 + i;
        enemy.y = enemy.previousY = 5;
        if (i == 0 && change) {
            change(enemy);
        }
        // Enemy records lie one after another from 11772, and each enemy has a 16-byte link record
        // from 36732. Zeroing the link record clears its presence flags too, so links left from
        // the suspended run cannot be what gets a case refused.
        WriteEnemyData(enemy, snapshot.data() + 11772 + i * kEnemyDataSize);
        std::fill_n(snapshot.data() + 36732 + i * 16, 16, BYTE{0});
    }
    // This byte tells whether the scapegoat index at 37372 is used; the enemy count follows at
    // 37380.
    snapshot[37376] = 0;
    Set32(snapshot, 37380, static_cast<DWORD>(count));
}

void SetOnlyEnemy(std::vector<BYTE>& snapshot, const std::function<void(EnemyData&)>& change)
{
    SetEnemies(snapshot, 1, change);
}

// Pack link slots: 0 its leader, 1 its first follower, 2 its second.
void Link(std::vector<BYTE>& snapshot, int enemy, int slot, int linked)
{
    // A link record is three 4-byte indices followed by one flag byte for each. The flag is needed
    // because index 0 names a real enemy. Link(s, 1, 0, 0) makes enemy 0 the leader of enemy 1: it
    // writes 0 at 36748 and sets the flag at 36760.
    Set32(snapshot, 36732 + enemy * 16 + 4 * slot, static_cast<DWORD>(linked));
    snapshot[36732 + enemy * 16 + 12 + slot] = 1;
}

}  // namespace

// Brings a run of two floors to the state the tests save from. PlayCommand runs just five frames,
// so RunToCommand has to follow each one before the next key is fed or the game is saved. Despite
// the method's name, the save itself is left to the caller.
class SuspendTest : public SuspendFixture {
protected:
    void SuspendAfterSomeCommands()
    {
        StartRun(2);
        for (int i = 0; i < kCommandsBeforeSuspend; ++i) {
            PlayCommand(i);
            ASSERT_TRUE(RunToCommand());
        }
    }
};

TEST_F(SuspendTest, TheRunResumesOnceOnItsFloorWithItsStateAndOneMoreReseed)
{
    SuspendAfterSomeCommands();
    // These values are taken before the save and the reset, because both the game and the replay
    // live in globals that the load fills again.
    const FloorEndState suspended = CaptureGame();
    const std::size_t reseedsBefore = g_pReplay->reseeds.size();
    const int commands = g_pReplay->CurrentRecord().commandCount;
    ASSERT_TRUE(g_pInterruption->Save());
    ASSERT_TRUE(SaveExists());
    ASSERT_TRUE(StoreKeepsACreationTime());

    g_pPlayDungeon->ResetAll(true, false);  // the title and its menus lie between the two
    ASSERT_TRUE(g_pInterruption->Load());
    EXPECT_FALSE(StoreKeepsACreationTime());
    EXPECT_EQ(CaptureGame(), suspended);
    EXPECT_EQ(g_pCharacter->actionState, StateCommand);
    // The load adds one reseed, stamped with the current floor and the number of commands recorded
    // before the suspension, so that a playback switches seeds at the same command.
    ASSERT_EQ(g_pReplay->reseeds.size(), reseedsBefore + 1);
    EXPECT_EQ(g_pReplay->reseeds.back().floor, static_cast<DWORD>(g_pMap->floorNumber));
    EXPECT_EQ(g_pReplay->reseeds.back().step, static_cast<DWORD>(commands));
    // No frame runs between the load and this comparison, so no game step has drawn from the
    // generator yet.
    EXPECT_EQ(g_pReplay->reseeds.back().seed0, g_pRandom->GetSeed(0));
    EXPECT_FALSE(SaveExists());
    // The first load used up both the file and its stored creation time, which leaves nothing to
    // resume from.
    EXPECT_FALSE(g_pInterruption->Load()) << "a second resume";
}

// What happens to the save between suspending and resuming; each must make the resume fail.
struct Tampering {
    const char* what;
    std::function<void(SuspendFixture&)> apply;
};

class SuspendRefusalTest : public SuspendTest {
protected:
    // Kept as a member so that a configuration folder made inside a callback outlives it and is
    // still in force during the load.
    std::unique_ptr<ConfigFolder> otherUser;

    // Saves the current run, tampers with the save and checks that the load fails without side
    // effects. The run is not restarted between cases: a refused load must leave it as it was, so
    // the next case can save it again.
    void ExpectRefused(const Tampering& tampering)
    {
        SCOPED_TRACE(tampering.what);
        ASSERT_TRUE(g_pInterruption->Save());
        tampering.apply(*this);
        // Taken after the tampering, not before it, because a case may itself resume the save
        // once, which adds a reseed to the replay.
        const FloorEndState before = CaptureGame();
        const std::vector<BYTE> replayBefore = CaptureReplay();
        EXPECT_FALSE(g_pInterruption->Load());
        // A refused save is deleted as well, so it cannot be tried a second time.
        EXPECT_FALSE(SaveExists());
        EXPECT_EQ(CaptureGame(), before);
        EXPECT_EQ(CaptureReplay(), replayBefore);
        // Drops the other user's folder before the next case makes its save.
        otherUser.reset();
    }
};

TEST_F(SuspendRefusalTest, ACopiedFileAStrangeUserOrAnotherTokenIsRefused)
{
    SuspendAfterSomeCommands();
    const std::string aside = "Interrupt.copy";
    const Tampering cases[] = {
        {"a copy put back after the save was resumed",
         [&](SuspendFixture&) {
             // The copy has the same bytes as the save, but the load in between takes the stored
             // creation time away, so the returned copy has no token to match.
             std::filesystem::copy_file(SaveFilePath(CInterruption::kFilePath), aside);
             ASSERT_TRUE(g_pInterruption->Load());
             std::filesystem::rename(aside, SaveFilePath(CInterruption::kFilePath));
         }},
        {"a copy put in place of the file while its token is still stored",
         [&](SuspendFixture&) {
             // Here the token stays in the store. The copy is a new file with a creation time of
             // its own, so equal contents under the right name are not enough.
             std::filesystem::copy_file(SaveFilePath(CInterruption::kFilePath), aside);
             std::filesystem::remove(SaveFilePath(CInterruption::kFilePath));
             std::filesystem::rename(aside, SaveFilePath(CInterruption::kFilePath));
         }},
        {"the store of another user's configuration folder",
         [&](SuspendFixture&) { otherUser = std::make_unique<ConfigFolder>(); }},
        {"the token of another save in the store",
         [&](SuspendFixture&) {
             HKEY key = nullptr;
             // The key has to be there already, since the save has just stored its token under it.
             ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, CInterruption::kRegistryKey, KEY_ALL_ACCESS, &key),
                       ERROR_SUCCESS);
             // Four bytes are written under the same value name and type, so the value can still
             // be read and just its contents fail to match the file.
             const BYTE other[4] = {1, 2, 3, 4};
             RegSetValueExW(key, CInterruption::kRegistryValue, REG_DWORD, other, 4);
             RegCloseKey(key);
         }},
    };
    for (const Tampering& tampering : cases) {
        ExpectRefused(tampering);
    }
}

// A snapshot changed in one place and stored back into the file with a correct checksum.
struct BadSnapshot {
    // The change works on the unpacked bytes. Packing, scrambling, length and checksum are redone
    // around it, so a refusal has to come from the checks on the values themselves.
    const char* what;
    std::function<void(std::vector<BYTE>&)> change;
};

TEST_F(SuspendRefusalTest, ASnapshotWithACountIndexCellKindOrPathOutOfRangeIsRefused)
{
    SuspendAfterSomeCommands();
    // Many cases sit one step past a limit, such as 21 items, facing 8, 41 enemies or floor 100,
    // so a check that is off by one lets them through. Where a list entry is at fault, its count
    // is set too, otherwise the entry might not be looked at.
    const BadSnapshot cases[] = {
        {"21 items carried", [](auto& s) { Set32(s, 11676, 21); }},
        {"her cell on the edge", [](auto& s) { Set32(s, 11640, 0); }},
        {"facing 8", [](auto& s) { Set32(s, 11656, 8); }},
        {"hp 1000: past her hp text", [](auto& s) { Set32(s, 11692, 1000); }},
        {"max hp 1000", [](auto& s) { Set32(s, 11696, 1000); }},
        {"belly -100", [](auto& s) { Set32(s, 11700, static_cast<DWORD>(-100)); }},
        {"gold 1000000", [](auto& s) { Set32(s, 11672, 1000000); }},
        {"strength 100", [](auto& s) { Set32(s, 11684, 100); }},
        {"10000 turns on the floor", [](auto& s) { Set32(s, 11664, 10000); }},
        {"experience 100000000", [](auto& s) { Set32(s, 11680, 100000000); }},
        {"experience to the next level -10000000", [](auto& s) { Set32(s, 11720, static_cast<DWORD>(-10000000)); }},
        {"41 enemies", [](auto& s) { Set32(s, 37380, 41); }},
        {"a pack leader beyond the enemies",
         [](auto& s) {
             // With one enemy the only valid index is 0, so leader index 1 is the first one out of
             // range. The flag byte has to be set for the index to count.
             Set32(s, 37380, 1);
             Set32(s, 36732, 1);
             s[36732 + 12] = 1;
         }},
        {"a scapegoat beyond the enemies",
         [](auto& s) {
             // The same limit for the scapegoat: one enemy, index 1, and its flag set.
             Set32(s, 37380, 1);
             Set32(s, 37372, 1);
             s[37376] = 1;
         }},
        {"an enemy that follows itself",
         [](auto& s) {
             // The index is in range, so a range check alone would accept this link.
             SetEnemies(s, 1);
             Link(s, 0, 1, 0);
         }},
        {"two enemies each the other's first follower: they change places in the list for ever",
         [](auto& s) {
             // Both indices are valid and each enemy names the other, but as a follower on both
             // sides; neither names a leader.
             SetEnemies(s, 2);
             Link(s, 0, 1, 1);
             Link(s, 1, 1, 0);
         }},
        {"one follower named as both followers",
         [](auto& s) {
             // Enemy 1 names enemy 0 as its leader, so the links agree in both directions and the
             // repeated follower is the one thing wrong.
             SetEnemies(s, 2);
             Link(s, 0, 1, 1);
             Link(s, 0, 2, 1);
             Link(s, 1, 0, 0);
         }},
        {"a second follower without a first",
         [](auto& s) {
             // The leader link back is correct; just the gap in front of the second follower is at
             // fault.
             SetEnemies(s, 2);
             Link(s, 0, 2, 1);
             Link(s, 1, 0, 0);
         }},
        {"a follower its leader does not name",
         [](auto& s) {
             // This case and the next break the two directions of a link one at a time: here the
             // follower names a leader that has no such follower.
             SetEnemies(s, 2);
             Link(s, 1, 0, 0);
         }},
        {"a follower that does not name its leader",
         [](auto& s) {
             // The leader names its follower, whose own leader slot stays empty.
             SetEnemies(s, 2);
             Link(s, 0, 1, 1);
         }},
        {"a leader that follows another leader",
         [](auto& s) {
             // Enemy 2 leads enemy 0, which leads enemy 1. Each link is matched by its opposite,
             // so checking pairs finds nothing; the case fails because enemy 0 is a leader and a
             // follower at once.
             SetEnemies(s, 3);
             Link(s, 0, 1, 1);
             Link(s, 1, 0, 0);
             Link(s, 2, 1, 0);
             Link(s, 0, 0, 2);
         }},
        {"two enemies on one cell",
         [](auto& s) {
             // SetEnemies puts its enemies side by side, so the two equal records for cell (5, 5)
             // are written by hand.
             EnemyData enemy{};
             enemy.x = 5;
             enemy.y = 5;
             WriteEnemyData(enemy, s.data() + 11772);
             WriteEnemyData(enemy, s.data() + 11772 + kEnemyDataSize);
             Set32(s, 37380, 2);
         }},
        {"an enemy that stepped from a cell right of the grid",
         [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.previousX = kMapWidth; }); }},
        {"an enemy that stepped from a cell above the grid",
         [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.previousY = -1; }); }},
        {"an enemy's shot landing left of the grid",
         [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.specialTargetX = -1; }); }},
        {"an enemy's shot landing below the grid",
         [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.specialTargetY = kMapHeight; }); }},
        {"an enemy's second step facing 8", [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.secondStepFacing = 8; }); }},
        {"an enemy walking fixed in direction -1",
         [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.fixedDirection = -1; }); }},
        {"an enemy's cannon facing 8", [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.cannonFacing = 8; }); }},
        {"an enemy held by a trap until it faces 8",
         [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.trapSavedFacing = 8; }); }},
        {"an enemy's blow result 3",
         [](auto& s) { SetOnlyEnemy(s, [](EnemyData& e) { e.lastBlowResult = static_cast<BlowResult>(3); }); }},
        {"9 monster-house kinds", [](auto& s) { Set32(s, 37420, 9); }},
        {"a monster-house kind beyond the kinds",
         [](auto& s) {
             Set32(s, 37420, 1);
             Set32(s, 37388, 178);
         }},
        {"a monster-house kind that starts no family: its raised levels run past the last kind",
         [](auto& s) {
             // The last kind is a valid index and passes a plain range check, unlike the kind in
             // the case before.
             Set32(s, 37420, 1);
             Set32(s, 37388, kEnemyKindCount - 1);
         }},
        {"26 hidden mimics", [](auto& s) { Set32(s, 72136, 26); }},
        {"a mimic off the grid",
         [](auto& s) {
             Set32(s, 72136, 1);
             Set32(s, 37424, 58);
         }},
        {"257 floor items", [](auto& s) { Set32(s, 72132, 257); }},
        {"two floor items on one cell",
         [](auto& s) {
             // Both items lie on a valid cell and the count of 2 matches the records, so the
             // shared cell is what has to be noticed.
             ItemData item{};
             item.cellX = 5;
             item.cellY = 5;
             WriteItemData(item, s.data() + 37824);
             WriteItemData(item, s.data() + 37824 + kItemDataSize);
             Set32(s, 72132, 2);
         }},
        {"a trap kind beyond the kinds", [](auto& s) { s[79274] = 24; }},
        {"17 rooms", [](auto& s) { Set32(s, 91828, 17); }},
        {"a room reaching past the floor's right edge", [](auto& s) { Set32(s, 91540 + 2 * 64, kMapWidth + 1); }},
        {"a room turned inside out",
         [](auto& s) {
             // Room edges are stored as four arrays of 16 words, 64 bytes apart. Arrays 1 and 3
             // hold opposite edges, so 20 and 10 make a room that ends before it begins, though
             // each value may be in range on its own.
             Set32(s, 91540 + 64, 20);
             Set32(s, 91540 + 3 * 64, 10);
         }},
        {"a shop room above the floor", [](auto& s) { Set32(s, 91796 + 4, static_cast<DWORD>(-1)); }},
        {"5 guard posts", [](auto& s) { Set32(s, 91848, 5); }},
        {"floor 0", [](auto& s) { Set32(s, 91852, 0); }},
        {"floor 100", [](auto& s) { Set32(s, 91852, 100); }},
        {"themed house type 10", [](auto& s) { Set32(s, 91864, 10); }},
        {"129 temporary tiles", [](auto& s) { Set32(s, 91868, 129); }},
        {"a tile kind beyond the kinds", [](auto& s) { s[91872 + 40] = 10; }},
        {"201 history lines", [](auto& s) { Set32(s, 124392, 201); }},
        {"a highlight beyond its line",
         [](auto& s) {
             Set32(s, 105196, 35);
             Set32(s, 105200, 10);
         }},
        {"a replay ending on floor 100", [](auto& s) { Set32(s, 124944 + 20, 100); }},
        {"a floor past its replay's last floor",
         [](auto& s) { Set32(s, 91852, LoadLE32(s.data() + 124944 + 20) + 1); }},
        {"a reseed sum the reseed records do not add up to",
         [](auto& s) { Set32(s, 124944 + 28, LoadLE32(s.data() + 124944 + 28) + 1); }},
        {"a floor-table entry for floor 0", [](auto& s) { Set32(s, 124976 + 4, 10); }},
        {"a floor-table entry for a floor not reached",
         [](auto& s) { Set32(s, 124976 + 12 * (LoadLE32(s.data() + 124944 + 20) + 1), 1000); }},
        {"a floor-table entry larger than a packed floor",
         [](auto& s) { Set32(s, 124976 + 12 + 4, static_cast<DWORD>(kReplayPackedSize + 1)); }},
        {"a floor-table entry whose end wraps 32 bits",
         [](auto& s) {
             // A floor-table entry takes 12 bytes, with the offset first and the size 4 bytes on.
             // In 32 bits 0xFFFFFFF0 + 0x20 is 0x10, so an end computed that way would seem to lie
             // near the start of the data.
             Set32(s, 124976 + 12, 0xFFFFFFF0u);
             Set32(s, 124976 + 12 + 4, 0x20);
         }},
        {"a reseed count whose size wraps 32 bits", [](auto& s) { Set32(s, 124944 + 24, 0x10000000); }},
        {"a dungeon path with folders", [](auto& s) { SetPath(s, u"Other\\Dungeon.rilomap"); }},
        {"a dungeon path that climbs", [](auto& s) { SetPath(s, u"..\\..\\Dungeon.rilomap"); }},
        {"a dungeon named ..", [](auto& s) { SetPath(s, u".."); }},
        {"an absolute dungeon path", [](auto& s) { SetPath(s, u"/etc/passwd"); }},
    };
    for (const BadSnapshot& bad : cases) {
        // The callback unpacks the save that ExpectRefused has just made, so each case starts from
        // a good snapshot and carries no change over from the one before.
        ExpectRefused({bad.what, [&](SuspendFixture&) {
                           const std::vector<BYTE> file = ReadSave();
                           std::vector<BYTE> snapshot = UnpackSnapshot(file);
                           bad.change(snapshot);
                           RewriteSave(RepackSnapshot(file, snapshot));
                       }});
        // The stored creation time has to go even when the file's own token matched and the
        // contents caused the refusal.
        EXPECT_FALSE(StoreKeepsACreationTime()) << bad.what;
    }
}

TEST_F(SuspendRefusalTest, AHeaderThatDoesNotFitTheFileIsRefused)
{
    SuspendAfterSomeCommands();
    // Builds a tampering that replaces one header word. The callback receives the seed, needed to
    // mask a length, and the word now at the offset. The inner lambda captures by copy because it
    // is called after this one has returned.
    const auto header = [](std::size_t offset, std::function<DWORD(DWORD seed, DWORD word)> value) {
        return [=](SuspendFixture&) {
            std::vector<BYTE> file = ReadSave();
            StoreLE32(file.data() + offset, value(LoadLE32(file.data() + 4), LoadLE32(file.data() + offset)));
            RewriteSave(file);
        };
    };
    // The wrapping length is chosen for its sum with the 12-byte header: 0xFFFFFFF8 + 12 is 4 in
    // 32 bits, which would pass as smaller than the file.
    const Tampering cases[] = {
        {"another magic", header(0, [](DWORD, DWORD word) { return word ^ 1; })},
        {"a packed length that wraps 32 bits",
         header(8, [](DWORD seed, DWORD) { return 0xFFFFFFF8u ^ CInterruption::LengthMask(seed); })},
        {"a packed length beyond the file",
         header(8, [](DWORD seed, DWORD word) {
             // The stored word is masked, so the mask comes off before the addition and goes on
             // again after it.
             const DWORD mask = CInterruption::LengthMask(seed);
             return ((word ^ mask) + 100000000u) ^ mask;
         })},
        {"a file cut short", [](SuspendFixture&) {
             std::vector<BYTE> file = ReadSave();
             // The header stays as it was and the file ends one byte early.
             file.resize(file.size() - 1);
             RewriteSave(file);
         }},
        {"a file shorter than its header", [](SuspendFixture&) { RewriteSave({1, 2, 3}); }},
    };
    for (const Tampering& tampering : cases) {
        ExpectRefused(tampering);
    }
}

// The control for the refusal cases: unpacking, repacking and rewriting in place do not by
// themselves make a save unusable. If this fails, the snapshot refusals prove nothing.
TEST_F(SuspendRefusalTest, AnUnchangedSnapshotStoredBackStillResumes)
{
    SuspendAfterSomeCommands();
    ASSERT_TRUE(g_pInterruption->Save());
    const std::vector<BYTE> file = ReadSave();
    RewriteSave(RepackSnapshot(file, UnpackSnapshot(file)));
    EXPECT_TRUE(g_pInterruption->Load());
}

// The run is suspended and resumed from the title halfway through a floor and plays on; its replay,
// which reseeds where the run was resumed, must play the floor to the very same state, random
// generator included.
TEST_F(SuspendTest, AResumedRunPlaysOnExactlyAsItsReplayDoes)
{
    constexpr int kCommandsAfterResume = 8;
    // Ends the playback loop if the replay never reaches its end state; the assertion after the
    // loop then reports it.
    constexpr int kPlaybackFrameLimit = 20000;
    const WCHAR* const replayPath = u"SaveData\\Replay\\resumed.rilorpl";
    SuspendAfterSomeCommands();
    ASSERT_TRUE(g_pInterruption->Save());
    g_pPlayDungeon->ResetAll(true, false);
    // Goes through the title's resume instead of calling the load directly, and then runs frames
    // until a command is possible.
    ASSERT_TRUE(g_pTitle->Resume());
    ASSERT_TRUE(RunToCommand());
    const int resumedAt = g_pReplay->CurrentRecord().commandCount;
    // A step into a wall only turns her and records nothing, so a replay cannot show that turn: the
    // state to compare is the one after her last recorded command.
    FloorEndState played;
    for (int i = 0; i < kCommandsAfterResume; ++i) {
        const int recorded = g_pReplay->CurrentRecord().commandCount;
        PlayCommand(kCommandsBeforeSuspend + i);
        ASSERT_TRUE(RunToCommand());
        // The state is kept only when the command count has grown, so a turn that records nothing
        // after the last recorded command does not get into it.
        if (g_pReplay->CurrentRecord().commandCount != recorded) {
            played = CaptureFloorEnd();
        }
    }
    // The commands played are indices 6 to 13. Index 11 is script entry 4, the blow, so at least
    // one command is recorded and the captured state has been filled.
    ASSERT_GT(g_pReplay->CurrentRecord().commandCount, resumedAt) << "the script's blow is always recorded";
    ASSERT_TRUE(g_pReplay->WriteFile(replayPath));

    ASSERT_TRUE(g_pReplay->StartPlayback(replayPath, true, nullptr, 0, false));
    g_gameMode = GAMEMODE_REPLAY;
    // Playback begins on the floor where the state was captured, from its start. It therefore has
    // to pass the reseed made by the resume on its way to the end.
    g_pReplay->StartFloor(played.floor, false, false);
    for (int frame = 0; frame < kPlaybackFrameLimit && g_pCharacter->actionState != StateReplayEnd; ++frame) {
        // No keys are fed: the heroine's commands come from the replay.
        RunFrameWithKeys(*game, 0, 0);
    }
    ASSERT_EQ(g_pCharacter->actionState, StateReplayEnd);
    // CaptureFloorEnd keeps the generator's next draws, which CaptureGame drops, so a single draw
    // too many or too few shows up here.
    EXPECT_EQ(CaptureFloorEnd(), played);
}

// The resume cannot put the game generator back as it was and reseeds it with fresh seeds where the
// run was suspended. With the fresh seeds fixed, the resume takes the same words as the
// uninterrupted run is reseeded with at that command; fed the same keys, the two must reach the same
// state and record the same replay.
TEST_F(SuspendTest, AResumedRunPlaysOnAsTheUninterruptedRunWithTheSameSeedsAndKeys)
{
    constexpr int kCommandsAfterResume = 8;
    constexpr DWORD kResumeSeedStart = 0x2545F491u;
    // Results are returned through references because ASSERT macros need a function that returns
    // void.
    const auto playOn = [this](FloorEndState& state, std::vector<BYTE>& replay) {
        for (int i = 0; i < kCommandsAfterResume; ++i) {
            PlayCommand(kCommandsBeforeSuspend + i);
            ASSERT_TRUE(RunToCommand());
        }
        state = CaptureFloorEnd();
        replay = CaptureReplay();
    };
    SuspendAfterSomeCommands();
    ASSERT_TRUE(g_pInterruption->Save());
    {
        // Repeats by hand what a resume does to the generator: make two seeds, seed it and record
        // the reseed. Without the recorded entry the two replays would differ by one record.
        const FixedSeeds fixedSeeds(kResumeSeedStart);
        DWORD seed0 = 0;
        DWORD seed1 = 0;
        ASSERT_TRUE(CRandom::MakeSeeds(seed0, seed1));
        g_pRandom->Seed(seed0, seed1);
        g_pReplay->AddReseed(seed0, seed1);
    }
    FloorEndState uninterrupted;
    std::vector<BYTE> uninterruptedReplay;
    // The save was made before this play, so it still holds the state at the suspension while the
    // current run moves on.
    playOn(uninterrupted, uninterruptedReplay);

    g_pPlayDungeon->ResetAll(true, false);
    {
        // The same starting value gives the resume the same two words as the block above.
        const FixedSeeds fixedSeeds(kResumeSeedStart);
        ASSERT_TRUE(g_pTitle->Resume());
    }
    ASSERT_TRUE(RunToCommand());
    FloorEndState resumed;
    std::vector<BYTE> resumedReplay;
    playOn(resumed, resumedReplay);
    EXPECT_EQ(resumed, uninterrupted);
    EXPECT_EQ(resumedReplay, uninterruptedReplay);
}

// Enemies come back in their list order, on their cells, with their pack links and the scapegoat.
TEST_F(SuspendTest, TheEnemiesResumeWithTheirPacksAndTheScapegoat)
{
    StartRun(2);
    std::vector<EnemyData*> made;
    // The scan leaves out the outermost cells, and both loops test the count so that the fourth
    // enemy ends the outer loop too.
    for (int x = 1; x < kMapWidth - 1 && made.size() < 4; ++x) {
        for (int y = 1; y < kMapHeight - 1 && made.size() < 4; ++y) {
            // Needs a passable cell without an enemy and without the heroine. Create may still
            // return null, in which case the cell is passed over.
            if (g_pMap->IsPassable(x, y, false) && g_pEnemy->GetEnemyAt(x, y) == nullptr &&
                (x != g_pCharacter->cellX || y != g_pCharacter->cellY)) {
                if (EnemyData* enemy = g_pEnemy->Create(1, x, y, WakeAwake, {.resetTargets = true})) {
                    made.push_back(enemy);
                }
            }
        }
    }
    ASSERT_EQ(made.size(), 4u);
    // Enemy 0 leads enemies 1 and 2, which fills both follower slots; enemy 3 belongs to no pack
    // and is the scapegoat.
    g_pEnemy->AddFollower(made[0], made[1]);
    g_pEnemy->AddFollower(made[0], made[2]);
    g_pEnemy->scapegoat = made[3];
    // Links are written down as list indices, since the enemies' addresses need not be the same
    // after a load. The last value of each row checks that looking up the enemy's cell finds that
    // very enemy, so list and map must agree.
    const auto describe = [] {
        std::vector<int> links;
        for (const EnemyData* e = g_pEnemy->listHead; e != nullptr; e = e->next) {
            links.insert(links.end(), {e->kind, e->x, e->y, e->hp, CInterruption::IndexOfEnemy(e->packLeader),
                                       CInterruption::IndexOfEnemy(e->firstFollower),
                                       CInterruption::IndexOfEnemy(e->secondFollower),
                                       g_pEnemy->GetEnemyAt(e->x, e->y) == e});
        }
        links.push_back(CInterruption::IndexOfEnemy(g_pEnemy->scapegoat));
        return links;
    };
    const std::vector<int> before = describe();
    ASSERT_TRUE(g_pInterruption->Save());
    g_pPlayDungeon->ResetAll(true, false);
    ASSERT_TRUE(g_pInterruption->Load());
    // Rows follow the list, so a changed order fails even if the enemies are otherwise the same.
    EXPECT_EQ(describe(), before);
}

// The custom dungeon's path comes back as its file name in the dungeon folder, whatever folder the
// run named it by.
TEST_F(SuspendTest, TheCustomDungeonPathResumesUnderTheDungeonFolder)
{
    StartRun(2);
    const struct {
        std::u16string running;
        std::u16string resumed;
    } cases[] = {
        {u"SaveData\\Dungeon\\mine.rilomap", u"SaveData\\Dungeon\\mine.rilomap"},
        {u"Other\\Folder\\mine.rilomap", u"SaveData\\Dungeon\\mine.rilomap"},
    };
    for (const auto& path : cases) {
        CPlayDungeon& run = *g_pPlayDungeon;
        // Index 4 marks a custom dungeon, the value SetPath stores in a snapshot.
        run.dungeonIndex = 4;
        // Clearing the whole array removes the path of the case before and leaves a zero behind
        // the new one.
        std::fill(std::begin(run.path), std::end(run.path), WCHAR{0});
        std::copy(path.running.begin(), path.running.end(), run.path);
        run.pathLength = static_cast<int>(path.running.size());
        ASSERT_TRUE(g_pInterruption->Save());
        ASSERT_TRUE(g_pInterruption->Load());
        // The length must follow the rebuilt path: the second case goes in with 25 units and comes
        // back with 29.
        EXPECT_EQ(std::u16string(run.path, static_cast<std::size_t>(run.pathLength)), path.resumed);
        EXPECT_EQ(run.path[run.pathLength], 0);
    }
}
