// The one-shot suspend save of a run.
#pragma once

class CInterruption {
public:
    CInterruption();
    ~CInterruption();

    // Writes the suspend save of the run in progress; true on success.
    bool Save();
    // Makes sure "SaveData" exists and, when asked, "SaveData\Replay" too; false when a folder is
    // missing and cannot be made.
    static bool MakeSaveFolders(bool withReplayFolder);
    // Restores the suspended run from its save and deletes the save whatever the outcome; true when
    // the game was restored.
    bool Load();
};
