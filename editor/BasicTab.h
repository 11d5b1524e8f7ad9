// The 基本 page: name and author, floor count, turn limit, caps, automatic enemy placement, the
// themed monster houses, the rule options and the starting equipment.
#pragma once

#include "EditorPage.h"

// Control ids of the page.
enum BasicTabControl {
    kThemedDragon = 1002,
    kStartWeapon = 1003,
    kThemedDemon = 1004,
    kAutoSpawnTurns = 1005,
    kStartShield = 1006,
    kTrapsUnbreakable = 1007,
    kStartBracelet = 1008,
    kTrapsUsableAsItems = 1009,
    kThemedMandrake = 1010,
    kNoLevelUpFromKills = 1011,
    kDungeonName = 1030,
    kAuthor = 1031,
    kFloorCount = 1032,
    kTurnLimit = 1033,
    kLevelCap = 1034,
    kMaxHpCap = 1043,
    kEquipmentUnidentified = 1044,
    kUsesUnidentified = 1045,
    kNamesUnidentified = 1046,
    kThemedGhost = 1085,
    kThemedBird = 1087,
    kThemedFourLegged = 1089,
    kThemedArtificial = 1091,
    kThemedDemiHuman = 1093,
    kThemedThief = 1095,
    kThemedSacrifice = 1098,
};

class CBasicTab : public EditorPage {
public:
    explicit CBasicTab(CEditorDialog& owner);

    void SetUp() override;
    void ShowPage() override { ShowBasicTab(); }
    void GatherPage() override;
    void RefreshPage() override;

    void ShowBasicTab();
    void StoreBasicTab();
    // An empty name becomes "ダンジョン" and an empty author "作成者", in the definition and on the page.
    void FillEmptyNames();

protected:
    void OnCommand(int id, ControlNotification notification) override;
};
