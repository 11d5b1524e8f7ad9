// The result sheet: a run's record as the end of the run and the title's browsers show it.
#include "Vemo.h"
#include "common/MessageTables.h"
#include "frame/Globals.h"
#include "frame/ReportAndThrow.h"
#include "presentation/MenuWindow.h"
#include "presentation/MessageWindow.h"

namespace {

// The frame's depth is larger than the text's by about 0.001, so the two stay at distinct depths
// although they cover the same area.
constexpr float kFrameDepth = 0.095703125f;
constexpr float kTextDepth = 0.0947266f;
constexpr float kDigitWidth = 14.0f;

// Binds the sheet's colour so that plain labels need only a position. All its drawing goes through
// the first Text, where a failed DrawText ends in ReportAndThrow, so callers have no result to
// check.
class SheetWriter {
public:
    explicit SheetWriter(DWORD colour) : m_colour(colour) {}

    // Draws the text from (x, y); returns the pen's end.
    float Text(float x, float y, const WCHAR* text, int count, DWORD colour) const
    {
        // With a count of 0 nothing is drawn and the pen's end is x itself, so text chained after
        // an empty field starts where that field would have.
        float end = x;
        if (count > 0 && !g_pTextShadow->DrawText(x, y, kTextDepth, colour, text, &end, count, 0.0f, 65536.0f,
                                                  -1024.0f, 65536.0f, 0)) {
            ReportAndThrow("MessageWindow", __LINE__, Vemo::ErrorMemory);
        }
        return end;
    }
    float Text(float x, float y, const WCHAR* text) const { return Text(x, y, text, TextLength(text, 64), m_colour); }
    // A number's text ending at the right edge.
    void Number(float right, float y, const ScoreRecord& record, int text) const
    {
        // The start is found from the stored length, not by measuring: 3 digits ending at 264
        // start at 264 - 3 * 14 = 222. The length must already be within the field, which the
        // sanitized copy in DrawScoreRecord ensures.
        const int length = record.textLengths[text];
        Text(right - kDigitWidth * static_cast<float>(length), y, ScoreTextField(record, text), length, m_colour);
    }

private:
    DWORD m_colour;
};

}  // namespace

void CMessageWindow::DrawScoreRecord(const ScoreRecord& stored, DWORD colour)
{
    // The lengths serve as character counts and the end detail as a table index below, so a copy
    // is brought into range first and the caller's record stays as it was.
    ScoreRecord record = stored;
    SanitizeScoreRecord(record);
    const SheetWriter sheet(colour);
    g_pMenuWindow->DrawFrame(10.0f, 30.0f, 630.0f, 450.0f, kFrameDepth, colour);

    const float nameEnd = sheet.Text(40.0f, 50.0f, record.dungeonName, record.dungeonNameLength, colour);
    const float floorEnd = sheet.Text(nameEnd + 14.0f, 50.0f, record.floorText, record.textLengths[ScoreTextFloor],
                                      colour);
    sheet.Text(floorEnd, 50.0f, u"F");

    // Only this cause uses endDetail; the clamp to kMonsterNameCount - 1 keeps the index in range.
    // The cause's text continues at the pen's end after the name.
    if (record.endCause == EndCauseMonster) {
        const float end = sheet.Text(40.0f, 82.0f, MonsterNameTable[record.endDetail],
                                     TextLength(MonsterNameTable[record.endDetail], 8), colour);
        sheet.Text(end, 82.0f, EndCauseTextTable[EndCauseMonster]);
    } else if (record.endCause >= 0 && record.endCause < EndCauseCount) {
        // Sanitizing leaves endCause alone, hence the range test here; a value outside the table
        // leaves the line empty.
        sheet.Text(40.0f, 82.0f, EndCauseTextTable[record.endCause]);
    }

    sheet.Text(40.0f, 146.0f, u"得点");
    sheet.Number(264.0f, 146.0f, record, ScoreTextScore);

    if (record.hasHours) {
        sheet.Number(96.0f, 178.0f, record, ScoreTextHours);
        sheet.Text(96.0f, 178.0f, u"時間");
    }
    // The minutes also appear when only hasHours is set, so that a run of one hour and no minutes
    // has no gap between hours and seconds. Each number ends at the x where its unit begins.
    if (record.hasHours || record.hasMinutes) {
        sheet.Number(180.0f, 178.0f, record, ScoreTextMinutes);
        sheet.Text(180.0f, 178.0f, u"分");
    }
    sheet.Number(236.0f, 178.0f, record, ScoreTextSeconds);
    sheet.Text(236.0f, 178.0f, u"秒");
    sheet.Text(362.0f, 178.0f, u"ターン");
    sheet.Number(600.0f, 178.0f, record, ScoreTextTurns);

    sheet.Text(40.0f, 210.0f, u"Lv");
    sheet.Number(138.0f, 210.0f, record, ScoreTextLevel);
    sheet.Text(362.0f, 210.0f, u"経験値");
    sheet.Number(600.0f, 210.0f, record, ScoreTextExperience);

    sheet.Text(40.0f, 242.0f, u"HP");
    sheet.Number(138.0f, 242.0f, record, ScoreTextHp);
    sheet.Text(152.0f, 242.0f, u"/");
    // Maxima are drawn rightwards from a fixed x, while current values end at a fixed x, so both
    // stay close to the slash whatever their digit counts.
    sheet.Text(180.0f, 242.0f, record.maxHpText, record.textLengths[ScoreTextMaxHp], colour);
    sheet.Text(362.0f, 242.0f, u"お金");
    sheet.Number(600.0f, 242.0f, record, ScoreTextGold);

    sheet.Text(40.0f, 274.0f, u"力");
    sheet.Number(138.0f, 274.0f, record, ScoreTextStrength);
    sheet.Text(152.0f, 274.0f, u"/");
    sheet.Text(180.0f, 274.0f, record.maxStrengthText, record.textLengths[ScoreTextMaxStrength], colour);
    sheet.Text(362.0f, 274.0f, u"お腹");
    sheet.Number(516.0f, 274.0f, record, ScoreTextBelly);
    sheet.Text(530.0f, 274.0f, u"/");
    sheet.Text(558.0f, 274.0f, record.maxBellyText, record.textLengths[ScoreTextMaxBelly], colour);

    // One call draws all three labels: 4 + 4 + 3 = 11 units, line breaks included. The 32 passed
    // here must match the row step of the loop below, which places the slots at 338, 370 and 402.
    if (!g_pTextShadow->DrawText(40.0f, 338.0f, kTextDepth, colour, u"武器:\n盾　:\n腕輪:", nullptr, 11, 32.0f,
                                 65536.0f, -1024.0f, 65536.0f, 0)) {
        ReportAndThrow("MessageWindow", __LINE__, Vemo::ErrorMemory);
    }
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const float y = 338.0f + 32.0f * static_cast<float>(slot);
        if (record.equipmentPresent[slot]) {
            // The item's class colour is combined with the sheet's own colour, so the name still
            // follows the colour the caller passed.
            const DWORD tint = ModulateColour(colour, ColourOfClass(record.equipmentColour[slot]));
            const WCHAR* name = record.equipmentNames[slot];
            sheet.Text(124.0f, y, name, TextLength(name, kEquipmentNameUnits - 1), tint);
        } else {
            sheet.Text(124.0f, y, u"なし");
        }
    }
}
