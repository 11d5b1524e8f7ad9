// The four small confirmation dialogs: a text and a row of buttons, centred over the main dialog;
// each returns the id of the pressed button. Escape or closing returns the closing id (the
// cancel button's); the focus starts on that button, so that Enter alone changes nothing.
#pragma once

#include <QString>

#include <vector>

class QWidget;

struct ConfirmButton {
    int id;
    const char* text;  // UTF-8
};

struct ConfirmDialogLayout {
    const char* caption;
    const char* text;
    std::vector<ConfirmButton> buttons;
    int closingId;
};

int RunConfirmDialog(QWidget* mainDialog, const ConfirmDialogLayout& shape);

// Start again from a built-in dungeon.
extern const ConfirmDialogLayout kBaseDungeonDialog;
// Reset the trap weights.
extern const ConfirmDialogLayout kTrapWeightResetDialog;
// Reset the item weights, of every category or of the shown one.
extern const ConfirmDialogLayout kWeightResetDialog;
// Reset parts of a floor.
extern const ConfirmDialogLayout kFloorResetDialog;

// The buttons of the built-in dungeon choice.
enum BaseDungeonChoice { kStarDungeon = 1016, kMoonDungeon = 1019, kSunDungeon = 1022, kAncientDungeon = 1024,
                         kBaseDungeonCancel = 1014 };
