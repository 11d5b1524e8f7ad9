// The floor selection of a loaded replay: a paged list of the recorded floors with the heroine's
// values and equipment at the start of the floor under the cursor.
#include <algorithm>

#include "Vemo.h"
#include "frame/ActionKey.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlayBGM.h"
#include "frame/PlaySE.h"
#include "frame/ReportAndThrow.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"
#include "scenes/Title.h"
#include "scenes/TitleSupport.h"

namespace {

// The right edge is the one for an empty name; PrepareFloorSelect adds the measured width of the
// dungeon name to it.
constexpr float kNameBoxLeft = 4.0f;
constexpr float kNameBoxTop = 28.0f;
constexpr float kNameBoxRight = 330.0f;
constexpr float kNameBoxBottom = 96.0f;
constexpr int kNameCharacters = 8;
constexpr DWORD kClassColours[6] = {0xFFFFFFFF, 0xFF80FFFF, 0xFFFFFF40, 0xFFFF60F0, 0xFFE89040, 0xFF909090};
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr int kEquipmentCategories[3] = {ItemWeapon, ItemShield, ItemBracelet};

// Right-aligned in `digits` units, or the plain decimal text of at most `digits` units.
void RightAligned(WCHAR (&text)[9], int value, int digits)
{
    std::fill(std::begin(text), std::end(text), WCHAR{0});
    CCharacter::FormatDigits(text, value, digits);
}

void LeftAligned(WCHAR (&text)[9], int value, int digits)
{
    std::fill(std::begin(text), std::end(text), WCHAR{0});
    CCharacter::IntToText(text, value, digits + 1);
}

}  // namespace

void CReplay::MakeFloorNumbers()
{
    for (int n = 0; n < kReplayFloorSlots; ++n) {
        // A space pads single digits to keep the column aligned: 7 becomes " 7" and 12 becomes
        // "12". Two digits suffice up to 99.
        floorNumbers[n][0] = n < 10 ? u' ' : static_cast<WCHAR>(u'0' + n / 10);
        floorNumbers[n][1] = static_cast<WCHAR>(u'0' + n % 10);
        floorNumbers[n][2] = 0;
    }
}

// Opens the list either for a freshly loaded replay, at the first floor and without a fade, or on
// the way back from playback, fading in with the title music and the cursor on the floor just
// watched.
void CReplay::OpenFloorSelect(bool afterLoad)
{
    for (auto& text : detailValues) {
        std::fill(std::begin(text), std::end(text), WCHAR{0});
    }
    for (auto& name : equipmentNames) {
        std::fill(std::begin(name), std::end(name), WCHAR{0});
    }
    std::fill(std::begin(equipmentColours), std::end(equipmentColours), DWORD{0});
    screen = ReplayScreenFloorSelect;
    // Real floors start at 1, so 0 matches none of them and forces PrepareFloorDetails to fill the
    // texts cleared above, even for the same floor number.
    preparedFloor = 0;
    chosenFloor = 1;
    selectCounter = 0;
    g_pMenuWindow->ResetRepeat();
    const int last = LastFloor();
    if (afterLoad) {
        selectState = FloorSelectChoose;
        cursor = page = 0;
        // The box and the row texts depend only on the loaded replay, so they are made once here
        // and not on the way back from playback.
        PrepareFloorSelect();
        if (head.version != 0) {
            selectState = FloorSelectVersionWarning;
        }
    } else {
        selectState = FloorSelectFadeIn;
        const int floor = g_pMap->floorNumber;
        // Floor 23 becomes page 2, cursor 2. A map floor outside the recording leaves the previous
        // cursor and page, which are clamped below.
        if (floor >= 1 && floor <= last) {
            cursor = (floor - 1) % kRowsPerPage;
            page = (floor - 1) / kRowsPerPage;
        }
        g_pPlayBGM->Play(BGM_TITLE, false, true);
        g_pPlayBGM->Switch();
    }
    // The page count must be set before the clamp, which uses it to find the last page. 20 floors
    // make 2 pages and 21 make 3.
    pageCount = (last - 1) / kRowsPerPage + 1;
    ClampFloorCursor();
}

void CReplay::PrepareFloorSelect()
{
    const int length = std::clamp(result.dungeonNameLength, 0, kNameCharacters);
    // An empty name is not measured and counts as width 0; a negative width is the sign of a
    // failed measurement.
    const int width = length == 0 ? 0 : g_pTextShadow->MeasureWidth(result.dungeonName, length);
    if (width < 0) {
        ReportAndThrow("Replay", __LINE__, Vemo::ErrorMemory);
    }
    nameBox[0] = kNameBoxLeft;
    nameBox[1] = kNameBoxTop;
    nameBox[2] = kNameBoxRight + static_cast<float>(width);
    nameBox[3] = kNameBoxBottom;
    for (int floor = 1; floor <= LastFloor(); ++floor) {
        CCharacter::FormatDigits(floorLevels[floor], floorRecords[floor].values[StartLevel], 2);
        CCharacter::FormatDigits(floorCommandCounts[floor], floorRecords[floor].commandCount, 4);
    }
}

void CReplay::ClampFloorCursor()
{
    const int last = LastFloor();
    const int floor = page * kRowsPerPage + cursor + 1;
    if (floor < 1) {
        cursor = page = 0;
    } else if (floor > last) {
        // Moves to the last recorded floor: with 23 floors and 3 pages, that is page 2, cursor 2.
        cursor = (last - 1) % kRowsPerPage;
        page = pageCount - 1;
    }
}

// Turns pages with wrap-around and returns true only if it acted. With a single page or no step it
// changes nothing and plays no sound.
bool CReplay::TurnPage(int* cursor, int* page, int count, int perPage, int step, bool sound)
{
    if (count <= perPage || step == 0 || perPage <= 0) {
        return false;
    }
    // Adding pages before the second remainder makes a step back from page 0 wrap: with 23 entries
    // and 10 per page there are 3 pages, and (-1 + 3) % 3 gives page 2.
    const int pages = (count - 1) / perPage + 1;
    *page = ((*page + step) % pages + pages) % pages;
    // The last page may be shorter. Cursor 7 on page 2 would be entry 27 of 23, so it moves to 22
    // % 10 = 2, the last entry.
    if (*page * perPage + *cursor >= count) {
        *cursor = (count - 1) % perPage;
    }
    if (sound) {
        g_pPlaySE->Play(SoundCursor, false);
    }
    return true;
}

void CReplay::UpdateFloorSelect()
{
    switch (selectState) {
    case FloorSelectFadeIn:
        if (++selectCounter >= title::kFadeInFrames) {
            selectState = FloorSelectChoose;
        }
        break;
    // Returns at once because ReadSelectKeys handles the cursor's blink itself; a second advance
    // below would double its pace.
    case FloorSelectChoose: ReadSelectKeys(); return;
    case FloorSelectFadeOut:
        if (++selectCounter >= title::kFadeOutFrames) {
            StartFloor(chosenFloor, false, false);
            return;
        }
        break;
    case FloorSelectVersionWarning:
        if (g_pKeyInput->IsTriggered(KeyDecide) || g_pKeyInput->IsTriggered(KeyCancel)) {
            // When both keys are pressed in the same frame, the decide sound is the one played.
            g_pPlaySE->Play(g_pKeyInput->IsTriggered(KeyDecide) ? SoundDecide : SoundCancel, false);
            selectState = FloorSelectChoose;
        }
        break;
    default: break;
    }
    g_pMenuWindow->AdvanceBlink();
}

void CReplay::ReadSelectKeys()
{
    const int last = LastFloor();
    // Cancel is tested before decide, so it wins when both are pressed in one frame.
    if (g_pKeyInput->IsTriggered(KeyCancel)) {
        g_pPlaySE->Play(SoundCancel, false);
        g_pMenuWindow->AdvanceBlink();
        g_pTitle->ReturnFromReplay();
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        // The floor is fixed here and started by UpdateFloorSelect once the fade is over.
        chosenFloor = std::clamp(page * kRowsPerPage + cursor + 1, 1, last);
        selectState = FloorSelectFadeOut;
        // The fade-in may have left the counter at its end value, so without this reset the
        // fade-out could finish at once.
        selectCounter = 0;
        g_pPlayBGM->FadeOut(kMusicFadeMs);
        g_pMenuWindow->AdvanceBlink();
        return;
    }
    // The last page may hold fewer rows: with 23 floors, page 2 has 3. With a single row there is
    // nowhere to move, so the vertical keys are not read.
    const int rows = std::min(kRowsPerPage, last - page * kRowsPerPage);
    if (rows >= 2) {
        cursor = CMenuWindow::WrapCursor(cursor, g_pMenuWindow->ReadVerticalRepeat(), rows, true);
    }
    // The cursor has already moved within the old page, so a diagonal press does both in one
    // frame, and TurnPage then fits the cursor to the new page.
    if (pageCount >= 2 &&
        TurnPage(&cursor, &page, last, kRowsPerPage, g_pMenuWindow->ReadHorizontalRepeat(), true)) {
        g_pMenuWindow->ResetBlink();
        return;
    }
    g_pMenuWindow->AdvanceBlink();
}

void CReplay::PrepareFloorDetails(int floor)
{
    // The drawing asks for this on each frame, so a floor already prepared returns early. The
    // range test keeps the index within the floor records.
    if (floor == preparedFloor || floor < 1 || floor > kReplayMaxFloor) {
        return;
    }
    preparedFloor = floor;
    const ReplayFloorRecord& record = floorRecords[floor];
    const int* v = record.values;
    // Current values are right-aligned and maxima left-aligned, so each pair closes up around the
    // slash that DrawFloorPanel puts between them.
    RightAligned(detailValues[0], v[StartHp], 3);
    LeftAligned(detailValues[1], v[StartMaxHp], 3);
    RightAligned(detailValues[2], v[StartStrength], 2);
    LeftAligned(detailValues[3], v[StartMaxStrength], 2);
    RightAligned(detailValues[4], v[StartBelly], 3);
    LeftAligned(detailValues[5], v[StartMaxBelly], 3);
    RightAligned(detailValues[6], v[StartExp], 8);
    RightAligned(detailValues[7], v[StartGold], 6);
    // The count comes from the replay's data, so it is clamped to the slots the record really has
    // before the items are searched.
    const int count = std::clamp(v[StartItemCount], 0, kReplayInventorySlots);
    for (int i = 0; i < 3; ++i) {
        std::fill(std::begin(equipmentNames[i]), std::end(equipmentNames[i]), WCHAR{0});
        const ItemData* item = CCharacter::FindEquippedIn(record.items, count, kEquipmentCategories[i]);
        if (item == nullptr) {
            std::copy_n(u"なし", 2, equipmentNames[i]);
            equipmentColours[i] = kWhite;
            continue;
        }
        // The clamp keeps the copy within the item's name, and the fill above leaves no characters
        // of a longer previous name behind it.
        std::copy_n(item->name, std::clamp(item->nameLength, 0, kItemNameUnits), equipmentNames[i]);
        // Classes outside 0 to 5 take the nearest end of the six-colour table.
        equipmentColours[i] = kClassColours[std::clamp(item->colourClass, 0, 5)];
    }
}
