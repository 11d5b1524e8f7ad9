#pragma once

#include "platform/window.h"

// The start-up object: brings the game up before its first frame (engine library, settings,
// window, every engine object, generators, dungeon definition, font) and takes it all down at
// process exit.
class CInitialize {
public:
    CInitialize();
    ~CInitialize();
    CInitialize(const CInitialize&) = delete;
    CInitialize& operator=(const CInitialize&) = delete;

    bool Init(HINSTANCE instance, int showCommand);
    bool ToggleWindowMode();
    bool ResetDevice();
    void StoreWindowPosition();
    void ClampWindowPosition();
    void Cleanup();
    bool LoadItemTables();

    // Makes and sets up the three text textures of the game with the bound factory, in the font
    // face of the private font file when it was added; reports the failure and returns false.
    static bool MakeTextTextures(void* createTextTexture, bool fontAdded);

    HWND Window() const { return m_window; }
    HACCEL Accelerators() const { return m_accelerators; }
    // The window rectangle of a 640 by 480 client area in window mode.
    const RECT& AdjustedRect() const { return m_adjustedRect; }

private:
    bool LoadEngine();
    bool CreateGameWindow(HINSTANCE instance, int showCommand);
    void CentreWindowPosition(int width, int height);
    bool CreateEngineObjects(HINSTANCE instance);
    bool CreateGraphic();
    bool CreateFilePack();
    bool CreateKeyInput(HINSTANCE instance);
    bool CreateAudio();
    bool CreateRandom();
    bool CreateFloorData();
    bool CreateTextTextures();
    bool CreateKeyDownTable();
    void ReleaseEngineObjects();

    RECT m_adjustedRect;
    HMODULE m_engine;
    HWND m_window;
    HACCEL m_accelerators;
    HICON m_iconLarge;
    HICON m_iconSmall;
    int m_clientX;
    int m_clientY;
    bool m_timerPeriodSet;
    bool m_fontAdded;
    void* m_createTextTexture;  // the bound CreateTextTexture export
};

// The start-up object of the game, built before the entry runs.
extern CInitialize g_initialize;
