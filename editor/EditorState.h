// The editor's program-wide state: what start-up takes and the main dialog works on.
#pragma once

#include "EditorData.h"
#include "common/FloorData.h"

#include <QString>

#include <memory>

struct EditorState {
    EditorData data;
    std::unique_ptr<CFloorData> floorData;  // the one dungeon definition of the program
    QString programFolder;                  // the folder current at start-up
    QString dungeonFolder;                  // its "SaveData/Dungeon"
};
