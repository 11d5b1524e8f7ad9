// A game object that draws on the engine's software device from a real data pack, for the tests and
// the benchmark of the floor's drawing. The pack is the data builder's when it exists and holds a map
// sheet, else a small pack of test art written into the current folder (the built dungeons are kept
// when there are any).
#pragma once

#include <string>
#include <vector>

#include "Vemo.h"
#include "platform/types.h"
#include "headless/FakeEngine.h"

class CRandom;
class CFloorData;

// Measures every text as 32 pixels a character.
class FixedWidthText : public Vemo::CTextTexture {
public:
    bool Initialize(int, int, const char*, int, DWORD, int, bool, int, float, int, int, DWORD, int, DWORD, bool, int,
                    int, int, float, bool) override
    {
        return true;
    }
    bool PrecacheSets(unsigned) override { return true; }
    Vemo::Glyph* GetGlyph(WCHAR) override { return nullptr; }
    bool PrecacheString(const WCHAR*) override { return true; }
    int MeasureWrapped(const WCHAR*, int, float*, float, float) override { return 0; }
    int MeasureWidth(const WCHAR*, int count) override { return failMeasure ? -1 : 32 * count; }
    int MeasureHeight(const WCHAR*, int) override { return 0; }
    bool DrawText(float, float, float, DWORD, const WCHAR*, float*, int, float, float, float, float, int) override
    {
        return true;
    }
    void ClearCache() override {}
    void Release() override {}

    bool failMeasure = false;
};

class FloorDrawTestWorld {
public:
    enum class Pack { Built, TestArt };

    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    // Throws std::runtime_error when the engine or the pack cannot be set up.
    explicit FloorDrawTestWorld(Pack pack);
    ~FloorDrawTestWorld();
    FloorDrawTestWorld(const FloorDrawTestWorld&) = delete;
    FloorDrawTestWorld& operator=(const FloorDrawTestWorld&) = delete;

    // Which pack is open: the data builder's whole, or test art (with the built dungeons or not).
    bool UsesBuiltArt() const { return m_builtArt; }
    bool UsesBuiltDungeons() const { return m_builtDungeons; }

    // A built-in dungeon's image (pack entry kFirstDungeonEntry + index).
    std::vector<BYTE> DungeonImage(int index) const;
    // Starts a run of a built-in dungeon, then rebuilds floor 1 from the given seeds.
    void StartRun(int dungeon, DWORD seed0, DWORD seed1);
    // Resets the floor parts and builds the current floor from the seeds.
    void BuildFloor(DWORD seed0, DWORD seed1);

    // Puts the heroine on a cell with the camera, the lit area and the minimap as she sees it there:
    // the room she stands in, or the cells around her in a corridor.
    void ViewFrom(int x, int y);
    // A walkable corridor cell near the start cell, or false.
    static bool FindCorridorCell(int& x, int& y);

    // One frame of the dungeon scene, with or without the minimap overlay.
    void Render(bool withMiniMap);
    // A scene cleared to the game's dark grey, with the render states of the game's frame.
    void BeginScene();
    void EndScene();
    // The back buffer, 640 by 480, 0x00RRGGBB.
    std::vector<DWORD> ReadBackBuffer() const;
    bool SaveScreenshot(const std::string& path) const;

    FakeEngine& Engine() { return m_engine; }
    FixedWidthText& LargeText() { return m_largeText; }

private:
    void StartEngine();
    void OpenPack(Pack pack);
    bool BuiltPackHasMapSheet(const std::string& path);
    void WriteTestPack(const std::string& path, const std::string& builtPack);

    FakeEngine m_engine;
    FixedWidthText m_largeText;
    HMODULE m_library = nullptr;
    Vemo::CGraphic* m_graphic = nullptr;
    Vemo::CFilePack* m_filePack = nullptr;
    CRandom* m_random = nullptr;
    CFloorData* m_floorData = nullptr;
    bool m_builtArt = false;
    bool m_builtDungeons = false;
};

// Where the tests write screenshots to look at: <build>/tests/screenshots.
std::string ScreenshotFolder();
