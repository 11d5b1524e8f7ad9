// A heroine on a small floor with her menu open, driven by scripted keys through whole game frames.
#pragma once

#include <algorithm>
#include <vector>

#include "support/HeroineTestWorld.h"
#include "KeyScript.h"
#include "frame/Globals.h"
#include "heroine/Character.h"
#include "presentation/MenuWindow.h"
#include "headless/FakeEngine.h"
#include "support/ScriptKeys.h"
#include "support/TempFolder.h"

class MenuInfoTest : public TempFolderTest, public ScriptKeys {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        world.StartOnEmptyMap(HeroineTestWorld::kSmallRoom);
    }

    // Presses the keys for one frame and lets them go for one.
    void Press(int keys, int directions = 0, int held = 0)
    {
        world.Hold(keys | held, directions, 1);
        world.Hold(held, 0, 1);
    }

    // The heroine opens her menu with the menu key.
    void OpenMenuInPlay()
    {
        Press(kMenu);
        ASSERT_EQ(g_pCharacter->actionState, StateMenu);
        ASSERT_EQ(menu.kind, MenuMain);
    }

    // Opens a window as the window before it would.
    void OpenFrom(MenuWindowKind from, MenuWindowKind windowKind)
    {
        menu.SetKind(from);
        menu.Open(windowKind, false);
    }

    std::vector<int>& Sounds() { return world.Floor().Game().engine.sounds.played; }
    bool Played(int sound) { return std::find(Sounds().begin(), Sounds().end(), sound) != Sounds().end(); }

    HeroineTestWorld world;
    CMenuWindow& menu = *g_pMenuWindow;
};
