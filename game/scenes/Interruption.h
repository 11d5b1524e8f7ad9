// The one-shot suspend save of a run.
#pragma once

class CInterruption {
public:
    CInterruption();
    ~CInterruption();

    // Writes the suspend save of the run in progress; true on success.
    bool Save();
    // Restores the suspended run from its save and deletes the save whatever the outcome; true when
    // the game was restored.
    bool Load();
};
