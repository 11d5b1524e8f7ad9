// The heroine's record: construction, set-up, the floor start and the small queries other parts ask.
#include "heroine/Character.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "Vemo.h"
#include "common/FloorData.h"
#include "common/PackEntries.h"
#include "enemy/Condition.h"
#include "enemy/Enemy.h"
#include "frame/Direction.h"
#include "frame/Globals.h"
#include "frame/Map.h"
#include "frame/MiniMap.h"
#include "frame/PlayBGM.h"
#include "frame/PlayDungeon.h"
#include "frame/ReportAndThrow.h"
#include "frame/ScreenConstants.h"
#include "frame/Texture.h"
#include "heroine/Item.h"
#include "heroine/Trap.h"
#include "presentation/MessageWindow.h"
#include "scenes/Replay.h"
#include "scenes/Score.h"

namespace {

// The single sheets after the body sheets, by pack entry, in slot order from kDiagonalMarkerSlot.
constexpr int kSingleSheetEntries[CCharacter::kTextureCount - CCharacter::kDiagonalMarkerSlot] = {
    kDiagonalMarkerEntry,       kMiniMapMarkEntry,       kHeroineBowSheetEntry,
    kHeroineCollapseSheetEntry, kHeroineStaffSheetEntry, kHeroineRaiseSheetEntry};

constexpr DWORD kOpaqueWhite = 0xFFFFFFFF;
constexpr DWORD kLabelColour = 0xFFC8FFDC;  // ARGB (255, 200, 255, 220)
constexpr float kFadeDepth = 0.0996094f;

// The lunge: a shape over 18 frames, scaled back before frame 7 and forward from it.
constexpr float kLungeShape[CCharacter::kLungeFrames] = {0.0f,    0.0f,    0.1667f, 0.5f,    0.8333f, 1.0f,
                                                         0.8333f, 0.5f,    0.9167f, 0.9375f, 0.9583f, 0.9792f,
                                                         1.0f,    0.9792f, 0.9167f, 0.6667f, 0.3958f, 0.1042f};

// By FloorEntryPhase.
constexpr int kEntryPhaseFrames[3] = {16, 16, 32};

constexpr int kScriptedWaitFrames = 60;

// Each width is one less than the size of the text array it fills (goldText holds 7 for 6 digits),
// which leaves room for the terminator. Widening one means widening its array in Character.h as
// well. The HP width also serves the maximum HP and the belly.
constexpr int kStatusDigitsFloor = 2;
constexpr int kStatusDigitsLevel = 2;
constexpr int kStatusDigitsHp = 3;
constexpr int kStatusDigitsGold = 6;
constexpr int kStatusDigitsStrength = 2;
constexpr int kStatusDigitsFloorTurns = 4;

// The corners go top left, top right, bottom left, bottom right, which is the order of a
// two-triangle strip. The fourth value of 1 marks coordinates that are already in screen pixels.
void SetFlatQuad(FlatVertex (&quad)[4], float x0, float y0, float x1, float y1, float depth, DWORD colour)
{
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        quad[i] = {xs[i], ys[i], depth, 1.0f, colour};
    }
}

// The phase's value is the index into the table, so the order of FloorEntryPhase and that of
// kEntryPhaseFrames must change together.
int EntryPhaseFrames(FloorEntryPhase phase)
{
    return kEntryPhaseFrames[static_cast<int>(phase)];
}

}  // namespace

CCharacter::CCharacter()
{
    // Clearing comes before every default below, which it would otherwise wipe. It also makes all
    // texture pointers null, which LoadTextures relies on when it returns early. The class must
    // stay free of virtual functions, as this would erase their table pointer.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    facing = Direction::Down;
    stepDirection = Direction::Down;
    hp = maxHp = 1;
    levelCap = 1;
    hpCap = 20;
    stepStamp = 1;
    lastDamageCause = DamageNone;
    speedClass = speed_class::Normal;
    attackHeldAccepted = menuHeldAccepted = stepHeldAccepted = 1;
    pickUpOnArrival = 1;
    lunge = 1;
    spriteShown = 1;
    newTurn = 1;
    markerShown = 1;
    // Each label array is exactly as long as its literal with the terminator, so copying the size
    // of the array brings the terminator along and reads nothing past the literal.
    std::memcpy(statusF, u"F", sizeof(statusF));
    std::memcpy(statusLv, u"Lv", sizeof(statusLv));
    std::memcpy(statusHp, u"HP", sizeof(statusHp));
    std::memcpy(statusSlash, u"/", sizeof(statusSlash));
    std::memcpy(statusBelly, u"腹", sizeof(statusBelly));
    for (int i = 0; i < kStatusFieldCount; ++i) {
        const bool label = i == 1 || i == 2 || i == 4 || i == 6 || i == 8;
        statusColours[i] = label ? kLabelColour : kOpaqueWhite;
    }
    goldPanelX = kScreenWidth;
    // The half-pixel shift lines the quad up with Direct3D 9's pixel centres, so it covers the
    // screen exactly. Colour 0 has no alpha, so the fade starts invisible.
    SetFlatQuad(fadeQuad, -0.5f, -0.5f, kScreenWidth - 0.5f, kScreenHeight - 0.5f, kFadeDepth, 0);
    SetFlatQuad(markerQuad, 0, 0, 0, 0, 0, 0);
    for (SpriteVertex& vertex : spriteQuad) {
        vertex.rhw = 1.0f;
    }
    // All eight directions get the same pair of scales: -6 before the turn frame and 48 from it.
    // Frame 5 has shape 1.0 and gives -6, a small pull back; frame 12 also has shape 1.0 and gives
    // 48, the full lunge.
    float scales[8][2];
    for (auto& scale : scales) {
        scale[0] = -6.0f;
        scale[1] = 48.0f;
    }
    BuildMotionTable(lungeTables[0], scales);
    BuildMotionTable(lungeTables[1], scales);
    LoadTextures();
}

CCharacter::~CCharacter()
{
    // The single sheets from the last, then each variant's second and first body sheet.
    for (int slot = kRaiseSheetSlot; slot >= kDiagonalMarkerSlot; --slot) {
        // Slots that were never loaded are null, and deleting null does nothing.
        delete textures[slot];
    }
    for (int k = 0; k < kHeroineVariantCount; ++k) {
        delete textures[kSecondSheetSlot + k];
        delete textures[kBodySheetSlot + k];
    }
}

// Without an open data pack (tools and tests that build floors only) the heroine has no textures and
// draws nothing; with one, a sheet that cannot be loaded ends the start-up.
void CCharacter::LoadTextures()
{
    if (g_pFilePack == nullptr) {
        return;
    }
    // The second sheets start 4 slots after the first, so more than 4 variants would make the two
    // groups overlap.
    for (int k = 0; k < kHeroineVariantCount; ++k) {
        LoadTexture(kBodySheetSlot + k, kHeroineBodySheetEntry + k);
        LoadTexture(kSecondSheetSlot + k, kHeroineSecondSheetEntry + k);
    }
    for (int i = 0; i < std::ssize(kSingleSheetEntries); ++i) {
        LoadTexture(kDiagonalMarkerSlot + i, kSingleSheetEntries[i]);
    }
    // Nine tiles of 64 by 64 lie four to a row, starting one row down the raise sheet. Tile 5 is
    // at (64, 128) and tile 8 at (0, 192). The sheet must already be loaded, so this follows the
    // loop above.
    for (int i = 0; i < 9; ++i) {
        const float u = static_cast<float>(64 * (i % 4));
        const float v = static_cast<float>(64 * (i / 4) + 64);
        textures[kRaiseSheetSlot]->SetRect(u, v, u + 64, v + 64, backgroundTileU[i], backgroundTileV[i]);
    }
}

void CCharacter::LoadTexture(int slot, int entry)
{
    textures[slot] = new (std::nothrow) CTexture();
    if (textures[slot] == nullptr) {
        ReportAndThrow("Character", __LINE__, Vemo::ErrorMemory);
    }
    // A failed load throws a plain int, so the code that constructs the heroine has to catch that
    // type.
    if (!textures[slot]->Load(0, entry)) {
        throw 1;
    }
}

// This stands apart from the constructor because it reads the trap sheet: g_pTrap must exist by
// the time it is called. Directions whose sheet is absent keep the zero coordinates from
// construction.
void CCharacter::Initialize()
{
    const CTexture* diagonalSheet = textures[kDiagonalMarkerSlot];
    for (int d = 0; d < 8; ++d) {
        if (IsDiagonal(d) && diagonalSheet != nullptr) {
            // The four diagonal arrows fill a 2 by 2 block: direction 1 is top left, 3 bottom
            // left, 5 bottom right and 7 top right.
            const float u = (d == 5 || d == 7) ? 64.0f : 0.0f;
            const float v = (d == 3 || d == 5) ? 64.0f : 0.0f;
            diagonalSheet->SetRect(u, v, u + 64, v + 64, arrowU[d], arrowV[d]);
        } else if (!IsDiagonal(d) && g_pTrap->GetSheet() != nullptr) {
            // Straight directions are the even numbers, so half the direction counts the column:
            // direction 6 starts at 64 * 6 / 2 = 192.
            const float u = static_cast<float>(64 * d / 2);
            g_pTrap->GetSheet()->SetRect(u, 192, u + 64, 256, arrowU[d], arrowV[d]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Floor start

void CCharacter::StartFloor(bool newRun, bool fromReplay)
{
    const BasicSettings& basic = g_pFloorData->basic;
    // With neither flag set she comes from the previous floor, and her items, level, HP, belly and
    // gold stay as they are. A replay takes these base values first as well, then overwrites most
    // of them from its record; the caps and the turn limit still come from the floor data.
    if (fromReplay || newRun) {
        std::memset(items, 0, sizeof(items));
        level = 1;
        exp = 0;
        gold = 0;
        hp = maxHp = 20;
        strength = maxStrength = 10;
        belly = maxBelly = 100;
        hungerCounter = 0;
        itemCount = 0;
        totalTurns = 0;
        levelCap = std::max(basic.levelCap, 1);
        // The floor of 20 matches the starting maximum HP, so a new run never begins above its own
        // cap.
        hpCap = std::max(basic.maxHpCap, 20);
        turnLimit = basic.turnLimit;
    }
    // The replay is tested first, so it gets the recorded items and never the starting items, even
    // if newRun is set too.
    if (fromReplay) {
        const ReplayFloorRecord& record = g_pReplay->CurrentRecord();
        std::copy(std::begin(record.items), std::end(record.items), items);
        const int* values = record.values;
        level = values[StartLevel];
        hp = values[StartHp];
        maxHp = values[StartMaxHp];
        belly = values[StartBelly];
        maxBelly = values[StartMaxBelly];
        hungerCounter = values[StartHungerCounter];
        strength = values[StartStrength];
        maxStrength = values[StartMaxStrength];
        exp = values[StartExp];
        gold = values[StartGold];
        // The count bounds loops over items, such as the one below, so a recorded value outside 0
        // to kMaxItems must not get through.
        itemCount = std::clamp(values[StartItemCount], 0, kMaxItems);
        BoundRestoredValues();
    } else if (newRun) {
        g_pItem->GiveStartingItems();
    }
    if (!newRun) {
        for (int i = 0; i < itemCount; ++i) {
            items[i].origin = ItemOriginNone;
        }
    }
    // The experience shown as left to the next level follows the values just set, not the last run's.
    UpdateExpToNext();

    // The trails are cleared together with stepStamp below: the stamps start again from 0, and old
    // entries would otherwise look newer than fresh ones.
    std::memset(trail, 0, sizeof(trail));
    std::memset(roomTrail, 0, sizeof(roomTrail));
    std::memset(conditionTurns, 0, sizeof(conditionTurns));
    conditions = expiredConditions = shownConditions = 0;
    ResetBodyAtFloorStart();
    tick = 0;
    frameCount = 0;
    // This is only a placeholder. Her real cell has to be set before PlaceAtFloorStart, which
    // moves her to whatever cellX and cellY hold.
    cellX = cellY = 0;
    actionState = StateCommand;
    floorTurns = 0;
    debt = 0;
    stepStamp = 0;
    lastAttackerKind = 0;
    hitByEnemy = false;
    lastDamageCause = DamageNone;
    speedClass = speed_class::Normal;
    noteByte = 0;
    spriteShown = directionsReleased = markerShown = 1;
    stairsArrival = shopItemArrival = inShop = thief = 0;
    talking = shopGoodsNoted = 0;
    windWarning100 = windWarning200 = specialNoticeShown = 0;
    cancelPressed = stepPressed = attackPressed = 0;
    mapView = lookView = hidesEnemies = 0;
    enteredRoom = floorRevealed = scrollReveal = 0;
    trapGuard = missileGuard = startedInMonsterHouse = 0;
    enemyInSight = enemyInSightAtStart = stopMark = stopMarkAtStart = 0;
    attackHeldAccepted = menuHeldAccepted = stepHeldAccepted = 0;
    turnMode = turnTap = 0;
    goldPanelState = GoldPanelState::Hidden;
    goldPanelX = kScreenWidth;
    fadeActive = 0;
    enemyTrapsRunning = 0;
    ResetInputState(false);
    // The texts are built last because they are formatted from the values set above. The map's
    // floor number must be current by now too.
    RefreshStatusText();
}

void CCharacter::RefreshStatusText()
{
    FormatDigits(floorText, g_pMap->floorNumber, kStatusDigitsFloor);
    FormatDigits(levelText, level, kStatusDigitsLevel);
    FormatDigits(hpText, hp, kStatusDigitsHp);
    FormatDigits(maxHpText, maxHp, kStatusDigitsHp);
    FormatDigits(bellyText, belly, kStatusDigitsHp);
    FormatDigits(goldText, gold, kStatusDigitsGold);
    // The texts made by IntToText are not padded. Their 12 characters hold any int, since the
    // longest, -2147483648, takes 11 and the terminator.
    IntToText(expText, exp, 12);
    FormatDigits(strengthText, strength, kStatusDigitsStrength);
    IntToText(maxStrengthText, maxStrength, 12);
    UpdateTurnText();
    IntToText(turnLimitText, turnLimit, 12);
    IntToText(maxBellyText, maxBelly, 12);
}

void CCharacter::UpdateTurnText()
{
    FormatDigits(floorTurnsText, floorTurns, kStatusDigitsFloorTurns);
}

void CCharacter::PlaceAtFloorStart()
{
    facing = Direction::Down;
    phaseCount = 0;
    UpdateEquipment();
    // She is moved to the cell she already has, for the sake of the position updates that go with
    // a move. An enemy on the cell is kept, and the enemies are not told where she went.
    MoveTo(cellX, cellY, {.trailMark = true, .keepEnemy = true, .quiet = true});
    wakeRollsDone = 0;
    actionStartX = cellX;
    actionStartY = cellY;
    UpdateViewRect();
}

void CCharacter::RefreshSight()
{
    // The marks of the action's start are cleared before the sight is computed, so an enemy
    // already in view counts as newly in sight.
    enemyInSightAtStart = 0;
    stopMark = 0;
    stopMarkAtStart = 0;
    UpdateEnemyInSight();
}

void CCharacter::OnSingleRoomFloor()
{
    const int room = g_pMap->RoomIdAt(cellX, cellY);
    if (room != CMap::kNoRoom) {
        // The entry is stamped before the counter moves on. Stamp and cell are narrowed to 16 and
        // 8 bits, as HeroineTrailCell stores them.
        roomTrail[room] = {static_cast<WORD>(stepStamp), static_cast<BYTE>(cellX), static_cast<BYTE>(cellY)};
        ++stepStamp;
    }
    g_pMap->SelectRoomAt(cellX, cellY, false);
    litMode = LitMode::InRoom;
    g_pMap->SetCamera(pixelX, pixelY, pixelX, pixelY, litMode, 0.0f, cellX, cellY, stepDirection, true, false);
    RevealMiniMapAround(cellX, cellY, false);
    UpdateLitRect();
    wakeRollsDone = 0;
    wakeOriginX = cellX;
    wakeOriginY = cellY;
    RollEnemyWake(cellX, cellY, false, false);
    g_pEnemy->ForgetTargetsAll();
}

// From here UpdateFloorEntry must run once a frame; after 16 + 16 + 32 = 64 calls it gives control
// back to StateCommand.
void CCharacter::BeginFloorEntry(bool resumed)
{
    actionState = StateFloorEntry;
    floorEntryPhase = FloorEntryPhase::NameFadingIn;
    entryFrame = 0;
    entryResumed = resumed;
    g_pPlayBGM->Play(ChooseTrack(), false, true);
    g_pPlayBGM->Switch();
}

void CCharacter::UpdateFloorEntry()
{
    ++entryFrame;
    if (entryFrame < EntryPhaseFrames(floorEntryPhase)) {
        return;
    }
    // The counter restarts for every phase, because GetEntryFade computes its alphas from the
    // frames within the phase.
    entryFrame = 0;
    switch (floorEntryPhase) {
    case FloorEntryPhase::NameFadingIn: floorEntryPhase = FloorEntryPhase::CardShown; return;
    case FloorEntryPhase::CardShown: floorEntryPhase = FloorEntryPhase::CardFadingOut; return;
    case FloorEntryPhase::CardFadingOut: break;
    }
    floorEntryPhase = FloorEntryPhase::NameFadingIn;
    actionState = StateCommand;
    ItemData* item = g_pItem->GetFloorItem(cellX, cellY);
    // A resumed floor skips identifying the item under her; otherwise it happens only now, when
    // the card is gone.
    if (!entryResumed && item != nullptr) {
        g_pItem->ApplyIdentify(item);
    }
}

// Meaningful only during StateFloorEntry: at rest the phase is NameFadingIn at frame 0, which
// would yield an opaque card. The steps fit the phase lengths. The text rises from 0 to 15 * 16 =
// 240 before CardShown sets 255, and the fade-out ends at 255 - 31 * 8 = 7. A longer phase needs a
// smaller step, as frame 32 would already give -1.
void CCharacter::GetEntryFade(int* cardAlpha, int* textAlpha) const
{
    switch (floorEntryPhase) {
    case FloorEntryPhase::NameFadingIn:
        *cardAlpha = 255;
        *textAlpha = entryFrame * 16;
        break;
    case FloorEntryPhase::CardShown:
        *cardAlpha = *textAlpha = 255;
        break;
    case FloorEntryPhase::CardFadingOut:
        *cardAlpha = *textAlpha = 255 - entryFrame * 8;
        break;
    }
}

void CCharacter::StartScriptedWait(ScriptedWaitMode mode)
{
    // The state and its counter are the same for both modes; only the monster house gets a cue on
    // each frame of the wait.
    if (mode == ScriptedWaitMode::MonsterHouse) {
        g_pEnemy->TriggerMonsterHouse();
    } else {
        g_pMessageWindow->ShowFixedText(FixedText::DreadfulPresence);
    }
    scriptedWaitMode = mode;
    scriptedWaitFrame = 0;
    actionState = StateScriptedWait;
}

void CCharacter::UpdateScriptedWait()
{
    // Counting comes first, so the cues receive frames 1 to 60, and the 60th call both cues and
    // ends the wait.
    ++scriptedWaitFrame;
    if (scriptedWaitMode == ScriptedWaitMode::MonsterHouse) {
        g_pEnemy->CueMonsterHouse(scriptedWaitFrame);
    }
    if (scriptedWaitFrame >= kScriptedWaitFrames) {
        actionState = StateCommand;
        g_pMessageWindow->ReleaseHold();
    }
}

// The result screen is drawn on black unless the floor stays behind it.
bool CCharacter::IsResultBackdrop()
{
    return actionState == StateResult && !resultShowsFloor;
}

// The track of her place: the theft track, the shop's, a woken monster house's, else the floor's own.
int CCharacter::ChooseTrack()
{
    // The order is the priority: a thief hears the theft track even inside the shop, and the shop
    // wins over a woken monster house.
    if (thief) {
        return BGM_THIEF;
    }
    if (g_pMap->IsInShop(cellX, cellY)) {
        return BGM_SHOP;
    }
    if (g_pMap->hasMonsterHouse && g_pMap->monsterHouseWoken) {
        return g_pMap->MonsterHouseTrack();
    }
    // The low 16 bits of the seed are scaled to the floor tracks, so an unchanged seed keeps
    // picking the same one. With 8 floor tracks a seed of 40000 gives 40000 * 8 / 65536 = 4, the
    // fifth; even 65535 stays below the track count.
    const int seed = static_cast<int>(g_pPlayDungeon->musicSeed & 0xFFFF);
    return BGM_FIRST_FLOOR + seed * (g_pPlayBGM->Count() - BGM_FIRST_FLOOR) / 65536;
}

// After a step: the shop's music gives way to the floor's once she has left the shop owing nothing,
// unless she stands in the room of a monster house that still sleeps.
void CCharacter::UpdateMusic()
{
    // Only the shop's track is ever replaced here, so a call while any other track plays changes
    // nothing.
    if (g_pPlayBGM->CurrentTrack() != BGM_SHOP || g_pMap->IsInShop(cellX, cellY) || debt > 0) {
        return;
    }
    const bool inSleepingHouse = g_pMap->hasMonsterHouse && !g_pMap->monsterHouseWoken &&
                                 g_pMap->RoomIdAt(cellX, cellY) == g_pMap->houseRoom;
    if (!inSleepingHouse) {
        g_pPlayBGM->PlayAfterFade(ChooseTrack(), 10, 200);
    }
}

// ---------------------------------------------------------------------------------------------
// Texts

void CCharacter::FormatDigits(WCHAR* text, int value, int n)
{
    // The value is right-aligned with spaces: 7 in width 3 becomes two spaces and 7. A longer
    // value is not cut, so the caller's array must hold the larger of n and the value's length,
    // plus the terminator.
    WCHAR digits[12];
    const int length = IntToTextLen(digits, value, 12);
    const int pad = std::max(n - length, 0);
    for (int i = 0; i < pad; ++i) {
        text[i] = u' ';
    }
    std::memcpy(text + pad, digits, sizeof(WCHAR) * static_cast<size_t>(length));
    text[pad + length] = 0;
}

void CCharacter::IntToText(WCHAR* text, int value, int capacity)
{
    IntToTextLen(text, value, capacity);
}

int CCharacter::IntToTextLen(WCHAR* text, int value, int capacity)
{
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof(buffer), "%d", value);
    // A number that does not fit leaves an empty text and length 0 instead of being cut to wrong
    // digits. The terminator needs a place too: capacity 4 takes 999 but not 1000.
    if (length <= 0 || length >= capacity) {
        text[0] = 0;
        return 0;
    }
    // The loop runs to length inclusive, so the terminator is copied as well.
    for (int i = 0; i <= length; ++i) {
        text[i] = static_cast<WCHAR>(buffer[i]);
    }
    return length;
}

// ---------------------------------------------------------------------------------------------
// Sight and the minimap

bool CCharacter::IsInViewRect(int x, int y) const
{
    return viewRect.Contains(x, y);
}

void CCharacter::UpdateViewRect()
{
    // Cell rectangles exclude their right and bottom edges, hence the + 1 and the clamp to the map
    // size rather than to the last cell.
    const CellRect screen{std::max(cellX - kViewHalfColumns, 0), std::max(cellY - kViewHalfRows, 0),
                          std::min(cellX + kViewHalfColumns + 1, kMapWidth),
                          std::min(cellY + kViewHalfRows + 1, kMapHeight)};
    // Blindness comes first and beats even a revealed floor, leaving only her own cell.
    if (HasCondition(ConditionBlind)) {
        viewRect = {cellX, cellY, cellX + 1, cellY + 1};
    } else if (floorRevealed) {
        viewRect = screen;
    } else if (g_pMap->IsInRoom(cellX, cellY)) {
        // The call names no cell, so the map's current room must already be the one she is in. The
        // room is then cut to what the screen shows.
        const CellRect room = g_pMap->GetCurrentRoomRect();
        viewRect = {std::max(room.x0, screen.x0), std::max(room.y0, screen.y0), std::min(room.x1, screen.x1),
                    std::min(room.y1, screen.y1)};
    } else {
        viewRect = GetSightRect(cellX, cellY);
    }
}

// Unlike the view, the lit area is not cut to the screen: a revealed floor lights the whole map
// and a room is lit in full.
void CCharacter::UpdateLitRect()
{
    if (HasCondition(ConditionBlind)) {
        litRect = {cellX, cellY, cellX + 1, cellY + 1};
    } else if (floorRevealed) {
        litRect = {0, 0, kMapWidth, kMapHeight};
    } else {
        litRect = GetSightRect(cellX, cellY);
    }
}

CellRect CCharacter::GetSightRect(int x, int y) const
{
    if (HasCondition(ConditionBlind)) {
        return {x, y, x + 1, y + 1};
    }
    // The grid test guards the room lookup, so a cell off the map falls through to the square
    // around it.
    if (IsInGrid(x, y) && g_pMap->RoomIdAt(x, y) != CMap::kNoRoom) {
        return g_pMap->GetRoomRect(g_pMap->RoomIdAt(x, y));
    }
    // A margin of 1 gives 3 by 3 cells. The square is not clamped: at x = 0 it starts at -1, and
    // callers must allow for that.
    const int r = g_pMap->roomMargin;
    return {x - r, y - r, x + r + 1, y + r + 1};
}

void CCharacter::RevealMiniMapAround(int x, int y, bool force)
{
    if (HasCondition(ConditionBlind)) {
        // While she is blind the minimap's bounds still follow her, but no cell is revealed.
        g_pMiniMap->ExtendBounds(x, y, false);
        return;
    }
    const CellRect sight = GetSightRect(x, y);
    g_pMiniMap->Reveal(sight.x0, sight.y0, sight.x1, sight.y1);
    // The refresh covers one cell more on each side than the sight, so near the map's edge it has
    // to be clamped.
    const CellRect wide = sight.Widened(1);
    g_pMiniMap->Refresh(std::max(wide.x0, 0), std::max(wide.y0, 0), std::min(wide.x1, kMapWidth),
                        std::min(wide.y1, kMapHeight), force, true);
}

void CCharacter::GetMiniMapPos(float* x, float* y)
{
    *x = static_cast<float>(cellX) * kMiniMapCellSize + g_pMiniMap->originX;
    *y = static_cast<float>(cellY) * kMiniMapCellSize + g_pMiniMap->originY;
}

void CCharacter::UpdateEnemyInSight()
{
    // This repeats the area of GetSightRect without its blindness test, so enemies count as in
    // sight even while she is blind.
    const BYTE room = g_pMap->RoomIdAt(cellX, cellY);
    const int r = g_pMap->roomMargin;
    const CellRect area = room != CMap::kNoRoom ? g_pMap->GetRoomRect(room)
                                                : CellRect{cellX - r, cellY - r, cellX + r + 1, cellY + r + 1};
    enemyInSight = g_pEnemy->IsAnyInRect(area, false);
}

bool CCharacter::IsEnemyNewlyInSight() const
{
    return enemyInSight && !enemyInSightAtStart;
}

bool CCharacter::IsBellyJustEmptied() const
{
    // True only when the mark has come up since the start of the action; a mark that was already
    // there does not count again.
    return stopMark && !stopMarkAtStart;
}

// The minimap has a play setting of its own in play and in replay playback.
bool CCharacter::IsMiniMapOn()
{
    const PlaySetting::Index setting =
        g_pReplay->IsPlayingBack() ? PlaySetting::MiniMapInPlayback : PlaySetting::MiniMapInPlay;
    return g_pScore->playSettings[setting] != 0;
}

void CCharacter::ToggleMiniMap()
{
    // Only the setting for live play is switched. During playback IsMiniMapOn reads the other one,
    // so this has no visible effect there.
    BYTE& shown = g_pScore->playSettings[PlaySetting::MiniMapInPlay];
    shown = shown != 0 ? 0 : 1;
}

int CCharacter::GetDirectionMask(int direction)
{
    // Even directions have one bit each, and an odd one joins those of its two neighbours:
    // direction 1 is 1 | 4 = 5. Masking with 7 wraps the direction, so 8 counts as 0 and -1 as 7.
    static constexpr int kMasks[8] = {1, 5, 4, 6, 2, 10, 8, 9};
    return kMasks[direction & 7];
}

HeroineTrailCell& CCharacter::GetTrailCell(int x, int y)
{
    const BYTE room = g_pMap->RoomIdAt(x, y);
    // All cells of a room share one entry, while a cell outside rooms has its own. The mask keeps
    // the index within the 16 room entries. The caller gets the entry itself and may write to it.
    return room == CMap::kNoRoom ? trail[CellIndex(x, y)] : roomTrail[room & 15];
}

void CCharacter::BuildMotionTable(int (&values)[8][kLungeFrames], const float (&scales)[8][2])
{
    for (int d = 0; d < 8; ++d) {
        for (int f = 0; f < kLungeFrames; ++f) {
            const float value = kLungeShape[f] * scales[d][f < kLungeTurnFrame ? 0 : 1];
            // The cast drops the fraction toward zero, so half is added away from zero to round
            // both signs alike: 0.8333 * -6 is about -5.0, becomes -5.5 and ends as -5.
            values[d][f] = static_cast<int>(value < 0 ? value - 0.5f : value + 0.5f);
        }
    }
}
