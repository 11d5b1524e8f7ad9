// The item manager of the current floor and run: the pool of item records with the floor list and
// grid, drawing, names, creation and merging, identification and prices, hidden mimics and charges.
#pragma once

#include "common/ItemKindLayout.h"
#include "frame/CellRect.h"
#include "frame/ItemTables.h"
#include "frame/RecordsFwd.h"
#include "frame/SpriteVertex.h"
#include "heroine/ItemData.h"
#include "platform/types.h"

class CTexture;
struct ItemKindInfo;
struct ItemSet;

// Identification rows of the categories identified by kind.
enum ItemIdentRow : int {
    IdentRowBracelet = 0,
    IdentRowAmulet = 1,
    IdentRowGrass = 2,
    IdentRowStaff = 3,
    IdentRowScroll = 4,
};

// A hidden mimic: an enemy lying on the floor as an item.
struct MimicEntry {
    int x;
    int y;
    int enemyKind;
    int look;  // ItemCategory of the icon shown
};

// The steps of revealing the hidden mimics at the end of a turn: the reveal itself, then the line
// telling that an enemy vanished when one of them did.
enum class MimicRevealStep : int {
    Revealing = 0,
    TellingVanished = 1,
};

struct ItemWeightEntry {
    int category;
    int kind;
    int cumulative;
};

// A text of a kind table or of the game, with its length in UTF-16 units.
struct ItemText {
    const WCHAR* text;
    int length;
};

class CItem {
public:
    static constexpr int kPoolSize = 256;
    static constexpr int kMaxMimics = 25;
    static constexpr int kIdentRows = 5;
    static constexpr int kMaxIdentKinds = 30;
    // The kinds of each identification row, by ItemIdentRow.
    static constexpr int kRowKindCounts[kIdentRows] = {ItemKindLayout::kBraceletKinds, ItemKindLayout::kAmuletKinds,
                                                       ItemKindLayout::kGrassKinds, ItemKindLayout::kStaffKinds,
                                                       ItemKindLayout::kScrollKinds};
    static constexpr int kUserNameUnits = 9;
    static constexpr int kCategories = 11;
    static constexpr int kKindSlots = 35;

    CItem();
    ~CItem();
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Pool and floor list (Item.cpp)
    void ResetPool();
    ItemData* TakeFreeRecord();
    void ReturnFreeRecord(ItemData* item);
    void LinkFloorItem(ItemData* item);
    void AddFloorItem(ItemData* item, bool shopDebt);
    ItemData* UnlinkFloorItem(ItemData* item, bool shopDebt);
    void RemoveFromFloor(ItemData* item, bool refreshMinimap, bool shopDebt);
    ItemData* GetFloorItem(int x, int y);
    ItemData* GetItemOrTrapAt(int x, int y, ItemData* buffer);
    bool DropAt(int x, int y, const ItemData* item, bool refreshMinimap, bool shopNote);
    struct AreaRemovalFlags {
        bool markFloor = false;     // each emptied room cell is marked cleared
        bool shopDebt = false;      // removed items are charged to her shop debt
        bool includeWater = false;  // items on water go too
    };
    void RemoveItemsInArea(int left, int top, int right, int bottom, AreaRemovalFlags flags);
    ItemData* FloorHead() const { return m_floorHead; }

    // Predicates
    static bool IsMoney(int category, int kind) { return category == ItemMoneyOrTrap && kind == 0; }
    static bool IsTrapObject(int category, int kind) { return category == ItemMoneyOrTrap && kind != 0; }
    static bool IsEquipment(const ItemData* item);
    // What rotting turns food into; it cannot rot again.
    static constexpr int kRottenRiceBallKind = 5;
    static constexpr int kMaxPlus = 99;  // a weapon's or shield's plus goes no higher
    static bool IsRotProofRiceBall(int kind) { return kind == 2 || kind == kRottenRiceBallKind; }
    static bool IsKeptWhenThrown(const ItemData* item);
    static bool HasExtraSeal(const ItemData* item);
    static int GetShieldSealState(const ItemData* item, int seal);
    // The identification row of a category, or -1 for a category not identified by kind.
    static int IdentRow(int category);
    // The kind record of a table, or null for a category without a table or a kind out of range.
    static const BYTE* KindRecord(int category, int kind);
    static int InherentSeal(int category, int kind);
    static int BaseStrength(int category, int kind);

    // Drawing (ItemDraw.cpp)
    void Draw();

    // Names (ItemName.cpp)
    void UpdateName(ItemData* item, bool ignoreUserNames = false);
    static int AppendNumber(WCHAR* text, int position, int value, int style);

    // Creation, placement and merging (ItemCreation.cpp)
    // Each is off unless the caller names it.
    struct ItemInitFlags {
        bool useGivenCurse = false;  // the item is cursed as givenCurse says, not by the curse roll
        bool givenCurse = false;
        bool rebuildName = false;
        bool special = false;  // weapons, shields and bracelets come clean; money is the fixed amount
    };
    void InitItem(ItemData* item, int category, int kind, ItemInitFlags flags, int origin, const ItemSet* set);
    bool RollCursed(int category, const ItemSet* set);
    bool CurseKnownAtCreation(int category, const ItemSet* set);
    int RollPlus(int base);
    static int CurseLevel(int category, const ItemSet* set);
    void BuildWeightTables();
    bool PickRandomKind(int* category, int* kind, int mode);
    bool PickFromTable(int* category, int* kind, const ItemWeightEntry* table, int count, int lo, int hi);
    int PickMimicLook();
    void StockShop(const BYTE* sideFlags, bool singleKind, int room);
    int PickShopCategory();
    bool PlaceOnFloor(int x, int y, const CellRect* area, bool inShop, bool singleKind, int category);
    bool FindNearbyCell(int* x, int* y, const CellRect& area);
    void AddPlusValue(ItemData* item, int n);
    void MergeWeapons(ItemData* target, const ItemData* other, bool halfMode);
    void MergeShields(ItemData* target, const ItemData* other, bool halfMode);

    // Identification, prices and kind information (ItemIdentification.cpp, ItemPrices.cpp)
    void SetKindKnown(int row, int kind, bool checkLast);
    void IdentifyKind(int category, int kind, bool full);
    void CheckLastUnknownKind(int row);
    void CheckCandidates(int row, int kind);
    void CheckCandidatesRead(int row, int kind);
    int CountCandidates(int row, int kind);
    // Whether the unidentified kind of an identification row may still be the candidate kind.
    bool IsCandidate(int row, int kind, int candidate) const;
    void NoteUseResult(int category, int kind, int code);
    void ExcludeBraceletKinds(int kind);
    void ExcludeStaffKindsA(int kind);
    void ExcludeStaffKindsB(int kind);
    void ExcludeStaffKindsC(int kind);
    // What was true when a staff had no effect on an enemy: each rules out the kinds that would have worked.
    struct StaffMissFacts {
        bool thrown = false;        // the leap (15)
        bool drainable = false;     // drain and wound (18, 19)
        bool canLevelDown = false;  // the level down (24)
        bool canLevelUp = false;    // the level up (27)
    };
    void ExcludeStaffKindsD(int kind, StaffMissFacts facts);
    void ExcludeStaffKindsE(int kind);
    void ExcludeStaffKindsF(int kind);
    void ExcludeBySet(int category, int kind, const ItemSet* set);
    void NoteScrollUse(const ItemData* item);
    void Identify(ItemData* item, bool rebuildName, bool force);
    void ApplyIdentify(ItemData* item);
    static void SetIdentified(ItemData* item);
    static bool IsFullyKnown(const ItemData* item);
    void IdentifyAndUncurse(ItemData* item);
    bool IsKindUnknown(int category, int kind) const;
    void RefreshKnownName(ItemData* item);
    void RefreshIdentState(ItemData* item) const;
    bool NoteKindSeen(int category, int kind);
    void RefreshSeenFlag(ItemData* item) const;
    void RefreshSeenFlags();
    void NoteShopKinds(BYTE* flags);
    void NoteShopGoods();
    void NoteScrollRead(const ItemData* item);
    void LearnScrollKind(int kind, int readVariant);
    void ShuffleAppearances(DWORD seed);
    AppearanceName GetAppearance(int category, int index) const;
    ItemText GetShuffledAppearance(int category, int kind) const;
    static ItemText GetKindRealName(int category, int kind);
    static ItemText GetKindReading(int category, int kind);
    WCHAR* GetUserNameSlot(int category, int kind, int** value);
    void SetUserName(int category, int kind, const WCHAR* text, int length);
    int FindKindsByReading(int category, const WCHAR* text, int length, ItemText* firstMatch) const;
    static int GetKindValue(const ItemData* item, int column);
    static int KindBuyPrice(int category, int kind);
    void ClearMarksOutsideShop();
    int SumUnmarkedShopPrices();
    void MarkShopItems();
    void ClearShopMarks();
    static int KindConstant(const ItemData* item, int ignored);
    // What the menus show of a kind; the record stays untouched for a kind outside its category's range.
    void GetKindInfo(ItemKindInfo* info, int category, int kind, bool doubledSeal) const;
    // The damage of a thrown staff by its kind; the two drain kinds ignore the enemy's defence up.
    static int KindValueRule(const EnemyData* enemy, const ItemData* item, bool* ignoreDefenceUp, bool weakToFire,
                             bool halvesFire);
    // The blow of the two blow scrolls (kinds 1 and 2) on an enemy; 1 for any other item.
    int ExplosionDamage(const EnemyData* enemy, const ItemData* item);
    static int StaffKindClass(const ItemData* item);

    // Hidden mimics, charges and set-up (ItemMimic.cpp, ItemRun.cpp)
    void PlaceMimicNear(int enemyKind, int x, int y);
    void PlaceMimicAtRandomCell(int enemyKind);
    bool IsMimicCell(int x, int y);
    MimicEntry* FindMimic(int x, int y);
    void RemoveMimic(int index);
    bool StartMimicReveal();
    bool UpdateMimicReveal();
    void RevealMimics();
    int UseCharges(ItemData* item, bool rebuildName, int n, bool withMessage);
    void GiveStartingItems();
    bool StartRun(bool useGivenSeed, DWORD seed);
    bool ResetFloor(bool fromReplay);

    // The item-layer snapshot a replay keeps per floor: deduction, known, seen, read.
    static constexpr int kSnapshotSize = kIdentRows * kMaxIdentKinds * kMaxIdentKinds + 2 * kIdentRows * kMaxIdentKinds +
                                         kMaxIdentKinds;
    void WriteIdentSnapshot(BYTE* out) const;
    void ReadIdentSnapshot(const BYTE* in);
    // Playback: the identification tables recorded at the start of the current floor.
    void RestoreIdentState();

    SpriteVertex quad[4];
    MimicEntry mimics[kMaxMimics] = {};
    ItemWeightEntry floorTable[kCategories * kKindSlots] = {};
    ItemWeightEntry shopTable[10 * kKindSlots] = {};
    ItemWeightEntry singleKindTables[10][kKindSlots] = {};
    ItemData scratch = {};
    CTexture* sheet = nullptr;
    ItemData* grid[58 * 38] = {};  // x * 38 + y
    ItemData* pool[kPoolSize] = {};
    float iconU[kCategories][4] = {};
    float iconV[kCategories][4] = {};
    float twelfthU[4] = {};
    float twelfthV[4] = {};
    int appearanceBracelets[27] = {};
    int appearanceAmulets[20] = {};
    int appearanceGrass[23] = {};
    int appearanceStaffs[28] = {};
    int appearanceScrolls[30] = {};
    WCHAR userNames[kIdentRows][kMaxIdentKinds][kUserNameUnits] = {};
    int userNameValues[kIdentRows][kMaxIdentKinds] = {};
    DWORD appearanceState = 0;
    DWORD itemSeed = 0;
    int floorItemCount = 0;
    int mimicCount = 0;
    BYTE revealMarks[kMaxMimics] = {};
    int revealX[kMaxMimics] = {};
    int revealY[kMaxMimics] = {};
    BYTE revealLit[kMaxMimics] = {};
    int revealCount = 0;
    MimicRevealStep revealStep = MimicRevealStep::Revealing;
    int revealFrame = 0;
    BYTE mimicVanished = 0;
    int floorTableCount = 0;
    int floorTotal = 0;
    int totalBeforeMoney = 0;
    int categoryTotals[kCategories] = {};  // cumulative after each category
    int categoryTotal = 0;
    int shopTableCount = 0;
    int shopTotal = 0;
    int singleKindCounts[10] = {};
    int singleKindTotals[10] = {};
    BYTE known[kIdentRows][kMaxIdentKinds] = {};
    BYTE seen[kIdentRows][kMaxIdentKinds] = {};
    BYTE read[kMaxIdentKinds] = {};
    BYTE deduction[kIdentRows][kMaxIdentKinds][kMaxIdentKinds] = {};

private:
    int NextAppearanceValue();
    void Shuffle(int* array, int n);
    int* AppearanceArray(int category);
    const int* AppearanceArray(int category) const;
    bool ExcludeKinds(int row, int kind, const int* kinds, int count);
    bool ExcludeAllBut(int row, int kind, const bool* keep);
    void DrawIcon(int category, float pixelX, float pixelY, int cellX, int cellY);
    void MergeSeals(ItemData* target, const ItemData* other, const int* order, int orderCount, bool weapon);
    void MergeValues(ItemData* target, const ItemData* other, int base, bool curseImmune, bool halfMode);
    void SetUpEquipment(ItemData* item, int base, bool curseImmune, bool special, const ItemSet* set);
    void RollWeaponUses(ItemData* item);
    void RollShieldUses(ItemData* item);
    void WriteKnownName(ItemData* item, bool ignoreUserNames, int* chosenLength);

    ItemData* m_floorHead = nullptr;
    ItemData* m_floorTail = nullptr;
    ItemData* m_freeHead = nullptr;
    ItemData* m_freeTail = nullptr;
};
