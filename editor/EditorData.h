// What the editor takes from the engine library: its error object, its data pack and the item
// names read from the pack. The editor never reports through the error object.
#pragma once

#include "ItemNameTables.h"
#include "platform/types.h"

namespace Vemo {
class CError;
class CFilePack;
}

struct EditorData {
    HMODULE engine = nullptr;
    Vemo::CError* error = nullptr;
    Vemo::CFilePack* pack = nullptr;
    bool errorFlag = false;
    bool showWarnings = false;
    ItemNameTables itemNames;
};

// Binds "Data/Vemo.dll", makes the error object and the pack, opens "Data/Pack.dat" and reads the
// item-name tables; false at the first step that fails.
bool LoadEditorData(EditorData& data);
// Returns the item tables to the pack, then releases the pack and the error object. The library
// stays loaded until the process ends.
void FreeEditorData(EditorData& data);
