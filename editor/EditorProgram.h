// The editor program: start-up, the main dialog and the clean-up.
#pragma once

#include "EditorState.h"

// Runs the editor in the current folder: 0 after a normal run, -1 when another copy is running
// or start-up fails.
int wWinMain();

// Start-up after the single-instance check: the engine library and the item names, the dungeon
// definition and the folders. Shows the failing step's message and returns false.
bool StartEditor(EditorState& state);
// Frees what StartEditor took.
void StopEditor(EditorState& state);

// Makes the font of the data folder the dialogs' font, so that Japanese texts show on any system.
void SetDialogFont();
// The texts that Qt itself shows (the file dialogs) in Japanese, when its translation is installed.
void SetDialogLanguage();
