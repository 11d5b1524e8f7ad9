// The settings program: one copy at a time edits the settings file in a modal dialog and writes
// it when the user decides.
#pragma once

// -1 when another copy runs (nothing is shown), else 0.
int RunQuillmoorConfig(int argc, char** argv);

// Loads the settings file (the defaults when that fails), runs the dialog and writes the file
// when the user decides.
void EditSettingsFile();

// The dialogs' font: the game's Japanese font file, so that the texts show without a system font.
// False when the file cannot be used.
bool UseDialogFont(const char* fontFile);
