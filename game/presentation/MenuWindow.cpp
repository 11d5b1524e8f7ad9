/*
 * Runs the in-game menu as one current window kind: Open changes the kind and prepares that
 * window's state, then Update and Draw pick the handler for it on each call. Opening the main menu
 * also records the heroine's situation, namely her cell, the item and trap under her and her
 * cursed equipment, which the windows opened from it share. Initialize works out the texture
 * coordinates for frames and icons from textures that other objects own, so the message window and
 * the item object must exist before it runs. The main menu and its status panel are handled here
 * as well.
 */
#include "presentation/MenuWindow.h"

#include <algorithm>
#include <climits>
#include <new>

#include "Vemo.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/PlaySE.h"
#include "frame/ReportAndThrow.h"
#include "frame/Texture.h"
#include "frame/TileKind.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "presentation/MenuSettingTables.h"

using namespace menu;

namespace {

// Must match the lines of the text in DrawMain and the cases of the decide key in UpdateMain.
constexpr int kMainEntries = 3;

// The frame pieces' pixel ranges in the log's window skin: columns in x, rows in y.
constexpr float kFrameColumns[3][2] = {{1, 13}, {12, 20}, {19, 31}};
// The corner pieces are 12 pixels wide and high, the middle ones 8, and each middle range overlaps
// the neighbouring one by a pixel.
constexpr float kFrameRows[3][2] = {{1, 13}, {12, 20}, {89, 101}};

// A failed allocation is reported here, because the constructor uses the result without testing it
// for null.
CTexture* NewTexture()
{
    CTexture* texture = new (std::nothrow) CTexture();
    if (texture == nullptr) {
        ReportAndThrow("MenuWindow", __LINE__, Vemo::ErrorMemory);
    }
    return texture;
}

}  // namespace

CMenuWindow::CMenuWindow()
{
    cursorTexture = NewTexture();
    arrowTexture = NewTexture();
    // When a load fails, the coordinates keep the zeros of their initialisers and construction
    // goes on. The two cursor frames lie side by side, each 16 by 28: frame 0 for an active
    // window, frame 1 for one behind another.
    if (cursorTexture->Load(0, kCursorEntry)) {
        cursorTexture->SetRect(0, 0, 16, 28, cursorU[0], cursorV[0]);
        cursorTexture->SetRect(16, 0, 32, 28, cursorU[1], cursorV[1]);
    }
    if (arrowTexture->Load(0, kPageArrowEntry)) {
        arrowTexture->SetRect(0, 0, static_cast<float>(arrowTexture->GetWidth()), 28, arrowU, arrowV);
    }
}

// Both textures belong to this object; the skin and the item sheet used in Initialize do not and
// are left alone.
CMenuWindow::~CMenuWindow()
{
    delete arrowTexture;
    delete cursorTexture;
}

void CMenuWindow::Initialize()
{
    const CTexture* skin = g_pMessageWindow->skin;
    // The pieces are numbered down each column: piece 5 is column 1, row 2, which takes x 12 to 20
    // and y 89 to 101.
    for (int piece = 0; piece < 9; ++piece) {
        const int column = piece / 3;
        const int row = piece % 3;
        skin->SetRect(kFrameColumns[column][0], kFrameRows[row][0], kFrameColumns[column][1], kFrameRows[row][1],
                      frameU[piece], frameV[piece]);
    }
    const CTexture* sheet = g_pItem->sheet;
    // Without a usable sheet the icon, stairs and mark coordinates stay zero, but the frame pieces
    // are already set, so windows can still be framed.
    if (sheet == nullptr || sheet->GetWidth() == 0) {
        return;
    }
    // Six icons of 28 pixels fill a row, starting at y 192: icon 7 lies at x 28, y 220. The eleven
    // icons end one cell before the trap icon at x 140, y 220.
    for (int icon = 0; icon < kIconCount; ++icon) {
        const float x = static_cast<float>(icon % 6 * 28);
        const float y = static_cast<float>(192 + icon / 6 * 28);
        sheet->SetRect(x, y, x + 28, y + 28, iconU[icon], iconV[icon]);
    }
    sheet->SetRect(140, 220, 168, 248, trapIconU, trapIconV);
    sheet->SetRect(168, 226, 196, 254, stairsU, stairsV);
    const float marks[3][2] = {{168, 192}, {184, 192}, {168, 208}};
    for (int mark = 0; mark < 3; ++mark) {
        sheet->SetRect(marks[mark][0], marks[mark][1], marks[mark][0] + 16, marks[mark][1] + 16, markU[mark],
                       markV[mark]);
    }
}

// Changes the window without preparing its contents, so cursors and lists stay as they were; Open
// is the way to start a window afresh. The repeat is reset so that an arrow held in the old window
// does not carry over.
void CMenuWindow::SetKind(MenuWindowKind newKind)
{
    kind = newKind;
    ResetRepeat();
}

void CMenuWindow::Open(MenuWindowKind newKind, bool flag)
{
    // Must come before SetKind, which overwrites the kind of the window that is being left.
    callerKind = kind;
    SetKind(newKind);
    switch (newKind) {
    case MenuMain:
        TakeSnapshot();
        break;
    case MenuInventory:
        inventory.row = 0;
        inventory.tab = 0;
        PrepareInventory();
        break;
    case MenuItemCommands:
        commandCursor = 0;
        // Works on the row the inventory cursor points to, so the inventory's tab and row must
        // still be those of the chosen item.
        BuildCommandList(inventory.tab, inventory.row);
        break;
    case MenuSwapTarget:
        // Kept per window because the next Open replaces callerKind, and the way back would be
        // lost.
        returnKind[MenuSwapTarget] = callerKind;
        swapTarget.row = 0;
        PrepareSwapTarget();
        break;
    case MenuOther:
        otherCursor = 0;
        break;
    case MenuFeet:
        PrepareFeetMenu(flag);
        break;
    case MenuNaming:
        PrepareNaming();
        break;
    case MenuDescription:
        PrepareDescription();
        break;
    case MenuCandidates:
        PrepareCandidates();
        break;
    case MenuConditions:
        PrepareConditionList();
        break;
    case MenuConditionTexts:
        // The cursor counts within a page of ten: page 1 with cursor 3 picks entry 13. The id is
        // copied, so the text window does not depend on the cursor afterwards.
        conditionList.shownId = conditionList.entries[conditionList.page * ConditionListState::kPageRows +
                                                      conditionList.cursor].id;
        break;
    case MenuGiveUp:
        // Each opening starts on No, so a quick press of the decide key does not give up the
        // dungeon.
        confirm.giveUpCursor = YesNo::No;
        break;
    case MenuSuspend:
        confirm.suspendCursor = YesNo::No;
        break;
    case MenuSuspended:
        confirm.noticeState = SuspendNotice::WaitingForKey;
        confirm.noticeCounter = 0;
        break;
    case MenuSettings:
    case MenuMusicVolume:
    case MenuSoundVolume:
    case MenuSettingChoice0:
    case MenuSettingChoice1:
    case MenuSettingChoice2:
    case MenuSettingChoice3:
    case MenuSettingChoice4:
    case MenuSettingChoice5:
    case MenuReplay:
    case MenuReplayMinimap:
    case MenuEndPlayback:
        PrepareSettingWindow(newKind);
        break;
    case MenuAutoStop:
        PrepareAutoStop();
        break;
    case MenuHistory:
        returnKind[MenuHistory] = callerKind;
        // Starts at the newest messages. With five more than fit, the first shown is 5 and there
        // are six positions, 0 to 5; when all fit, it is 0 with one position.
        historyFirst = std::max(g_pMessageWindow->historyCount - CMessageWindow::kHistoryShown, 0);
        historyPositions = historyFirst + 1;
        g_pMessageWindow->PrepareHistory();
        break;
    case MenuScrollTarget:
        returnKind[MenuScrollTarget] = callerKind;
        PrepareScrollTarget();
        break;
    default:
        // Kinds without a case need no preparation here; the trap description, for one, draws the
        // trapKind recorded when the main menu opened.
        break;
    }
}

// Records the heroine's surroundings once, for the windows that follow. Several steps build on
// earlier ones, so their order matters.
void CMenuWindow::TakeSnapshot()
{
    const CCharacter& heroine = *g_pCharacter;
    const int x = heroine.cellX;
    const int y = heroine.cellY;
    strengthTextCache = INT_MIN;
    openedFromMainMenu = 1;
    // The flags with a negative name are the inverse of the map's answer: 1 means that the cell
    // cannot take the item.
    floorRefusesItem = g_pMap->CanHoldItem(x, y, true) ? 0 : 1;
    notWalkable = g_pMap->IsWalkable(x, y) ? 0 : 1;
    // Cleared first because the loop writes a flag just for equipped items; a bracelet taken off
    // since the last opening would otherwise still count as cursed.
    weaponCursed = shieldCursed = braceletCursed = 0;
    // Bounded by the array size as well as the count, so a count that is too large cannot read
    // past the items.
    for (int slot = 0; slot < heroine.itemCount && slot < CCharacter::kMaxItems; ++slot) {
        const ItemData& item = heroine.items[slot];
        if (!item.equipped) {
            continue;
        }
        if (item.category == ItemWeapon) {
            weaponCursed = item.cursed;
        } else if (item.category == ItemShield) {
            shieldCursed = item.cursed;
        } else if (item.category == ItemBracelet) {
            braceletCursed = item.cursed;
        }
    }
    shopLayout = heroine.inShop;
    mimicUnderfoot = g_pItem->FindMimic(x, y);
    // Fills trapCell, from which the next line takes the trap kind.
    RefreshFeetState();
    trapKind = trapCell.kind;
    g_pCharacter->UpdateTurnText();
    // Emptied first, so that no trap, or a trap without an item record, leaves no data from an
    // earlier opening.
    trapItem = ItemData{};
    if (const ItemData* record = trapKind != 0 ? g_pTrap->GetTrapItem(trapKind) : nullptr; record != nullptr) {
        trapItem = *record;
    }
    notFreeFloor = g_pMap->IsFreeFloor(x, y) ? 0 : 1;
    inWater = g_pMap->IsWater(x, y) ? 1 : 0;
    mainCursor = 0;
    floorItem = g_pItem->GetFloorItem(x, y);
    // The map is stored column by column, 38 cells each: x 2, y 5 is index 81. Over water this
    // pointer is null while floorItem still names the item, so code that handles the item must use
    // this one.
    handledFloorItem = g_pMap->tileKinds[x * 38 + y] != TileWater ? floorItem : nullptr;
    // Taken last: the water check needs the in-water flag of this opening.
    anyItemMovable = AnyItemMovable() ? 1 : 0;
}

// Renews just the parts that can change while the menu is open. trapKind and trapItem keep the
// values of the snapshot, so after this call they may differ from trapCell.
void CMenuWindow::RefreshFeetState()
{
    const int x = g_pCharacter->cellX;
    const int y = g_pCharacter->cellY;
    floorFull = g_pMap->IsWalkableForDrop(x, y, true) ? 0 : 1;
    trapCell = g_pTrap->GetCell(x, y);
    // A trap counts as placed when the cell has one and it came from an item.
    placedTrap = trapCell.kind != 0 && trapCell.fromItem != 0 ? 1 : 0;
}

// The kind is read once per call. A handler may open another window, and that window gets its
// first input on the next call, so one key press is not used twice.
void CMenuWindow::Update(MenuAction& action)
{
    switch (kind) {
    case MenuMain:
        UpdateMain(action);
        break;
    case MenuInventory:
        UpdateInventory(action);
        break;
    case MenuItemCommands:
        UpdateCommands(action);
        break;
    case MenuSwapTarget:
        UpdateSwapTarget(action);
        break;
    case MenuOther:
        UpdateOther(action);
        break;
    case MenuHistory:
        UpdateHistory(action);
        break;
    case MenuFeet:
        // The stairs share the window kind of the feet menu but take their own input, both in play
        // and in playback.
        if (feet.subKind == FeetStairs || feet.subKind == FeetStairsPlayback) {
            UpdateStairs(action);
        } else {
            UpdateFeetMenu(action);
        }
        break;
    case MenuNaming: UpdateNaming(action); break;
    case MenuDescription: UpdateDescription(action); break;
    case MenuCandidates: UpdateCandidates(action); break;
    case MenuTrapDescription: UpdateTrapDescription(action); break;
    case MenuConditions: UpdateConditionList(action); break;
    case MenuConditionTexts: UpdateConditionText(action); break;
    case MenuGiveUp: UpdateGiveUp(action); break;
    case MenuSuspend: UpdateSuspend(action); break;
    case MenuSuspended: UpdateSuspendedNotice(action); break;
    case MenuSettings: UpdateSettings(action); break;
    case MenuMusicVolume: UpdateMusicVolume(action); break;
    case MenuSoundVolume: UpdateSoundVolume(action); break;
    case MenuSettingChoice0:
    case MenuSettingChoice1:
    case MenuSettingChoice2:
    case MenuSettingChoice3:
    case MenuSettingChoice4:
    case MenuSettingChoice5:
        // settings.choice indexes the table, so it must be the entry for the open window before
        // this runs. The handler moves choiceLine through the pointer, within that entry's number
        // of lines.
        UpdatePlaySettingChoice(action, kind, &settings.choiceLine, kPlaySettingChoices[settings.choice].lineCount);
        break;
    case MenuReplay: UpdateReplayMenu(action); break;
    case MenuReplayMinimap:
    case MenuEndPlayback: UpdateReplayChoice(action, kind, &replayMenu.choiceLine, 2); break;
    case MenuAutoStop: UpdateAutoStop(action); break;
    case MenuScrollTarget: UpdateScrollTarget(action); break;
    default:
        break;
    }
}

void CMenuWindow::Draw()
{
    switch (kind) {
    case MenuMain:
        DrawMain();
        break;
    case MenuInventory:
        DrawInventory(0, true, false);
        break;
    case MenuItemCommands:
        // The inventory stays visible behind the commands, with the inactive cursor frame, no page
        // arrows and the uses panel hidden; the command list is drawn after it.
        DrawInventory(1, false, true);
        DrawCommands(commandCursor);
        break;
    case MenuSwapTarget:
        DrawSwapTarget();
        break;
    case MenuOther:
        DrawOtherMenu(true);
        break;
    case MenuHistory:
        g_pMessageWindow->DrawHistory(historyFirst);
        break;
    case MenuFeet: DrawFeetMenu(); break;
    case MenuNaming: DrawNaming(); break;
    case MenuDescription: DrawDescription(); break;
    case MenuCandidates: DrawCandidates(); break;
    case MenuTrapDescription: DrawTrapDescription(trapKind); break;
    case MenuConditions: DrawConditionList(true); break;
    case MenuConditionTexts: DrawConditionText(); break;
    case MenuGiveUp: DrawGiveUp(); break;
    case MenuSuspend: DrawSuspend(); break;
    case MenuSuspended: DrawSuspendedNotice(); break;
    // The settings window stands where its caller's window stood, so the caller is not drawn under it.
    case MenuSettings: DrawSettings(true); break;
    case MenuMusicVolume: DrawMusicVolume(); break;
    case MenuSoundVolume: DrawSoundVolume(); break;
    case MenuSettingChoice0:
    case MenuSettingChoice1:
    case MenuSettingChoice2:
    case MenuSettingChoice3:
    case MenuSettingChoice4:
    case MenuSettingChoice5: DrawPlaySettingChoice(settings.choiceLine); break;
    case MenuReplay: DrawReplayMenu(true); break;
    case MenuReplayMinimap:
    case MenuEndPlayback: DrawReplayChoice(replayMenu.choiceLine); break;
    case MenuAutoStop: DrawAutoStop(); break;
    case MenuScrollTarget: DrawScrollTarget(); break;
    default:
        break;
    }
}

void CMenuWindow::UpdateMain(MenuAction& action)
{
    // When both keys are pressed in one frame the menu key decides the sound. Closing is tested
    // before deciding, so it wins over the decide key too.
    const bool menuKey = g_pKeyInput->IsTriggered(KeyMenu);
    if (menuKey || g_pKeyInput->IsTriggered(KeyCancel)) {
        g_pPlaySE->Play(menuKey ? SoundMenuOpenClose : SoundCancel, false);
        action.action = MenuActionClose;
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        g_pPlaySE->Play(SoundDecide, false);
        switch (mainCursor) {
        case 0: Open(MenuInventory, false); break;
        case 1: Open(MenuFeet, false); break;
        // The third entry has the same label in play and in playback but leads to a different
        // menu.
        default: Open(g_pReplay->IsPlayingBack() ? MenuReplay : MenuOther, false); break;
        }
        // The cursor does not move in the frame that opens a window, so it still marks the chosen
        // entry when the main menu is shown again through SetKind.
        return;
    }
    mainCursor = WrapCursor(mainCursor, ReadVerticalRepeat(), kMainEntries, true);
}

void CMenuWindow::DrawMenuText(float x, float y, float depth, D3DCOLOR colour, const WCHAR* text, int count,
                               float lineHeight)
{
    // A count of zero or less draws nothing and is no error; a draw that fails is reported as a
    // lack of memory. The count is in UTF-16 units and includes the line breaks.
    if (count > 0 && !g_pTextShadow->DrawText(x, y, depth, colour, text, nullptr, count, lineHeight, 65536.0f,
                                              -1024.0f, 65536.0f, 0)) {
        ReportAndThrow("MenuWindow", __LINE__, Vemo::ErrorMemory);
    }
}

void CMenuWindow::DrawMain()
{
    DrawFrame(48, 80, 192, 212, kD0, kWhite);
    DrawMenuText(78, 100, kD1, kWhite, u"道具\n足元\nその他", 9, 32);
    // Follows the 32 pixel line height of the text above: entry 2 puts the cursor at y 164.
    DrawCursor(62, 100.0f + 32.0f * static_cast<float>(mainCursor), kD1, 0, kWhite);
    DrawStatusPanel();
}

void CMenuWindow::DrawStatusPanel()
{
    const CCharacter& heroine = *g_pCharacter;
    DrawFrame(20, 284, 620, 460, kD0, kWhite);
    // The length is held to 0 to 8 units, so a bad value cannot draw past the name; at 0 the name
    // is left out.
    DrawMenuText(50, 304, kD1, kWhite, g_pFloorData->nameBlock, std::clamp(g_pFloorData->nameLength, 0, 8), 0);
    // Lines of 36 pixels from y 340 fall at 340, 376 and 412, the heights at which the values are
    // drawn. A change to the line height must move the values as well.
    DrawMenuText(50, 340, kD1, kWhite, u"攻撃力\n防御力\nお腹", 10, 36);
    DrawMenuText(134, 340, kD1, kWhite, heroine.attackText, 4, 0);
    DrawMenuText(134, 376, kD1, kWhite, heroine.defenseText, 4, 0);
    DrawMenuText(148, 412, kD1, kWhite, heroine.bellyText, 3, 0);
    DrawMenuText(204, 412, kD1, kWhite, u"/", 1, 0);
    DrawMenuText(232, 412, kD1, kWhite, heroine.maxBellyText, 3, 0);
    DrawMenuText(348, 304, kD1, kWhite, u"経験値\n次まで\n　力\nターン", 14, 36);
    // One unit longer than the eight digits asked for below.
    WCHAR experience[9];
    WCHAR toNext[9];
    CCharacter::FormatDigits(experience, heroine.exp, 8);
    CCharacter::FormatDigits(toNext, heroine.expToNext, 8);
    DrawMenuText(446, 304, kD1, kWhite, experience, 8, 0);
    DrawMenuText(446, 340, kD1, kWhite, toNext, 8, 0);
    DrawMenuText(474, 376, kD1, kWhite, heroine.strengthText, 2, 0);
    // One text draws both slashes, at y 376 for strength and at y 412 for turns, so the two rows
    // must stay 36 pixels apart.
    DrawMenuText(516, 376, kD1, kWhite, u"/\n/", 3, 36);
    DrawMenuText(544, 376, kD1, kWhite, heroine.maxStrengthText, 2, 0);
    DrawMenuText(446, 412, kD1, kWhite, heroine.floorTurnsText, 4, 0);
    DrawMenuText(544, 412, kD1, kWhite, heroine.turnLimitText, 4, 0);
}

