/*
 * Converts a ScoreRecord to and from its fixed 388-byte stored form and brings a record of unknown
 * content into range. Writing and reading walk the same offset table and the same text order, so a
 * change to one must be made in the other and in the offsets. Reading copies values unchecked;
 * SanitizeScoreRecord has to run before lengths or indices from such a record are used.
 * ScoreTextField links the text numbers to the fields for all three.
 */
#include "presentation/ScoreRecord.h"

#include <algorithm>

#include "common/LittleEndian.h"
#include "common/MessageTables.h"
#include "frame/Map.h"

namespace {

// Sanitizing accepts classes 0 to 5.
constexpr int kColourClassCount = 6;

// Stored offsets.
constexpr int kClockAt = 0;
// Each offset is the previous one plus the size of the field before it: two seeds of 4 bytes put
// the item seed at 16 + 8 = 24.
constexpr int kSeedsAt = 16;
constexpr int kItemSeedAt = 24;
constexpr int kColoursAt = 28;
constexpr int kCauseAt = 40;
constexpr int kDetailAt = 44;
constexpr int kScoreAt = 48;
constexpr int kTurnsAt = 52;
constexpr int kNameLengthAt = 56;
// Fifteen lengths of 4 bytes fill 60 to 119, so another ScoreText would move everything behind
// them.
constexpr int kTextLengthsAt = 60;
constexpr int kEquipmentNamesAt = 120;
constexpr int kDungeonNameAt = 204;
constexpr int kAuthorAt = 222;
// The texts lie back to back without offsets of their own. The units in kScoreTextUnits add up to
// 71, or 142 bytes, which leads to 240 + 142 = 382 for the flags.
constexpr int kTextsAt = 240;
constexpr int kPresentAt = 382;
constexpr int kHoursByteAt = 385;
constexpr int kMinutesByteAt = 386;
constexpr int kReservedAt = 387;

// The cast keeps the bit pattern, so a negative number survives: -1 is stored as four FF bytes and
// GetInt returns -1.
void PutInt(BYTE* out, int at, int value)
{
    StoreLE32(out + at, static_cast<std::uint32_t>(value));
}

int GetInt(const BYTE* in, int at)
{
    return static_cast<int>(LoadLE32(in + at));
}

// Copies the whole field, including whatever follows the terminator, so the stored size doesn't
// depend on the text.
void PutUnits(BYTE* out, int at, const WCHAR* text, int units)
{
    for (int i = 0; i < units; ++i) {
        StoreLE16(out + at + 2 * i, text[i]);
    }
}

void GetUnits(const BYTE* in, int at, WCHAR* text, int units)
{
    for (int i = 0; i < units; ++i) {
        text[i] = LoadLE16(in + at + 2 * i);
    }
}

// Overwrites the last unit whatever it holds: a field filled to the end loses its last character,
// a shorter text is unchanged.
void Terminate(WCHAR* text, int units)
{
    text[units - 1] = 0;
}

}  // namespace

WCHAR* ScoreTextField(ScoreRecord& record, int text)
{
    // The cast to const selects the other overload; without it this function would call itself.
    // Removing const again is sound because the caller's record is not const.
    return const_cast<WCHAR*>(ScoreTextField(static_cast<const ScoreRecord&>(record), text));
}

const WCHAR* ScoreTextField(const ScoreRecord& record, int text)
{
    switch (text) {
    case ScoreTextFloor: return record.floorText;
    case ScoreTextScore: return record.scoreText;
    case ScoreTextHours: return record.hoursText;
    case ScoreTextMinutes: return record.minutesText;
    case ScoreTextSeconds: return record.secondsText;
    case ScoreTextTurns: return record.turnsText;
    case ScoreTextLevel: return record.levelText;
    case ScoreTextExperience: return record.experienceText;
    case ScoreTextHp: return record.hpText;
    case ScoreTextMaxHp: return record.maxHpText;
    case ScoreTextGold: return record.goldText;
    case ScoreTextStrength: return record.strengthText;
    case ScoreTextMaxStrength: return record.maxStrengthText;
    case ScoreTextBelly: return record.bellyText;
    // Takes ScoreTextMaxBelly and also any number outside the enum, so callers must keep to 0 up
    // to kScoreTextCount - 1.
    default: return record.maxBellyText;
    }
}

// Needs room for kScoreRecordSize bytes at out and fills all of them.
void WriteScoreRecord(const ScoreRecord& record, BYTE* out)
{
    PutInt(out, kClockAt, record.clock.hours);
    PutInt(out, kClockAt + 4, record.clock.minutes);
    PutInt(out, kClockAt + 8, record.clock.seconds);
    PutInt(out, kClockAt + 12, record.clock.frames);
    StoreLE32(out + kSeedsAt, record.runSeeds[0]);
    StoreLE32(out + kSeedsAt + 4, record.runSeeds[1]);
    StoreLE32(out + kItemSeedAt, record.itemSeed);
    for (int i = 0; i < kEquipmentSlots; ++i) {
        PutInt(out, kColoursAt + 4 * i, record.equipmentColour[i]);
        // A name takes 2 * 14 = 28 bytes, so the three slots start at 120, 148 and 176.
        PutUnits(out, kEquipmentNamesAt + 2 * kEquipmentNameUnits * i, record.equipmentNames[i], kEquipmentNameUnits);
        out[kPresentAt + i] = record.equipmentPresent[i];
    }
    PutInt(out, kCauseAt, record.endCause);
    PutInt(out, kDetailAt, record.endDetail);
    PutInt(out, kScoreAt, record.score);
    PutInt(out, kTurnsAt, record.turns);
    PutInt(out, kNameLengthAt, record.dungeonNameLength);
    PutUnits(out, kDungeonNameAt, record.dungeonName, kRecordNameUnits);
    PutUnits(out, kAuthorAt, record.dungeonAuthor, kRecordNameUnits);
    // Runs along the texts as their sizes add up: the floor is at 240, the score at 240 + 6 = 246,
    // the hours at 246 + 18 = 264.
    int at = kTextsAt;
    for (int text = 0; text < kScoreTextCount; ++text) {
        PutInt(out, kTextLengthsAt + 4 * text, record.textLengths[text]);
        PutUnits(out, at, ScoreTextField(record, text), kScoreTextUnits[text]);
        at += 2 * kScoreTextUnits[text];
    }
    out[kHoursByteAt] = record.hasHours;
    out[kMinutesByteAt] = record.hasMinutes;
    out[kReservedAt] = record.reserved;
}

// Needs kScoreRecordSize readable bytes at in. The lengths, classes and end detail arrive exactly
// as stored.
void ReadScoreRecord(const BYTE* in, ScoreRecord& record)
{
    record.clock = {GetInt(in, kClockAt), GetInt(in, kClockAt + 4), GetInt(in, kClockAt + 8), GetInt(in, kClockAt + 12)};
    record.runSeeds[0] = LoadLE32(in + kSeedsAt);
    record.runSeeds[1] = LoadLE32(in + kSeedsAt + 4);
    record.itemSeed = LoadLE32(in + kItemSeedAt);
    for (int i = 0; i < kEquipmentSlots; ++i) {
        record.equipmentColour[i] = GetInt(in, kColoursAt + 4 * i);
        GetUnits(in, kEquipmentNamesAt + 2 * kEquipmentNameUnits * i, record.equipmentNames[i], kEquipmentNameUnits);
        record.equipmentPresent[i] = in[kPresentAt + i];
    }
    record.endCause = GetInt(in, kCauseAt);
    record.endDetail = GetInt(in, kDetailAt);
    record.score = GetInt(in, kScoreAt);
    record.turns = GetInt(in, kTurnsAt);
    record.dungeonNameLength = GetInt(in, kNameLengthAt);
    GetUnits(in, kDungeonNameAt, record.dungeonName, kRecordNameUnits);
    GetUnits(in, kAuthorAt, record.dungeonAuthor, kRecordNameUnits);
    int at = kTextsAt;
    for (int text = 0; text < kScoreTextCount; ++text) {
        record.textLengths[text] = GetInt(in, kTextLengthsAt + 4 * text);
        GetUnits(in, at, ScoreTextField(record, text), kScoreTextUnits[text]);
        at += 2 * kScoreTextUnits[text];
    }
    record.hasHours = in[kHoursByteAt];
    record.hasMinutes = in[kMinutesByteAt];
    record.reserved = in[kReservedAt];
}

// A length is capped at one less than its field's units, so it can't reach past the terminator: a
// floor length of 7 becomes 2 and a negative one 0. The end cause, score, turns and flags are not
// changed, so users of endCause must test it themselves.
void SanitizeScoreRecord(ScoreRecord& record)
{
    record.clock = BoundedClock(record.clock, CMap::kRunClockHourCap);
    record.dungeonNameLength = std::clamp(record.dungeonNameLength, 0, kRecordNameUnits - 1);
    Terminate(record.dungeonName, kRecordNameUnits);
    Terminate(record.dungeonAuthor, kRecordNameUnits);
    for (int text = 0; text < kScoreTextCount; ++text) {
        record.textLengths[text] = std::clamp(record.textLengths[text], 0, kScoreTextUnits[text] - 1);
        Terminate(ScoreTextField(record, text), kScoreTextUnits[text]);
    }
    for (int i = 0; i < kEquipmentSlots; ++i) {
        record.equipmentColour[i] = std::clamp(record.equipmentColour[i], 0, kColourClassCount - 1);
        Terminate(record.equipmentNames[i], kEquipmentNameUnits);
    }
    // Clamped for every end cause, not just a monster defeat, so the detail can index the monster
    // names without a look at the cause.
    record.endDetail = std::clamp(record.endDetail, 0, kMonsterNameCount - 1);
}
