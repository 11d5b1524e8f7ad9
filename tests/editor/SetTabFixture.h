// The editor opened on the default dungeon, with the 道具, 店 and 罠 pages at hand and the user's
// ways of changing their controls.
#pragma once

#include "EditorFixture.h"
#include "ItemSetTab.h"
#include "ShopSetTab.h"
#include "TrapSetTab.h"

class SetTabFixture : public EditorFixture {
protected:
    static constexpr int kItemTab = 3;
    static constexpr int kShopTab = 4;
    static constexpr int kTrapTab = 5;

    // Opens the editor and replaces its dungeon with the editor's default one.
    void OpenDefaultDungeon();

    CItemSetTab& ItemPage() const { return *dynamic_cast<CItemSetTab*>(m_dialog->Page(kItemTab)); }
    CShopSetTab& ShopPage() const { return *dynamic_cast<CShopSetTab*>(m_dialog->Page(kShopTab)); }
    CTrapSetTab& TrapPage() const { return *dynamic_cast<CTrapSetTab*>(m_dialog->Page(kTrapTab)); }

    void ShowTab(int index) const;
    // Clears the field and types the text as the user does.
    static void TypeInto(const DialogPage& page, int id, const QString& text);
    // Confirms an entry of a drop-down list as the user does.
    static void Choose(const DialogPage& page, int id, int index);
    static void Click(const DialogPage& page, int id);

    // Saves without backup, closes the editor and opens it again on the saved file.
    void SaveAndReopen(const QString& path);
    // Reads a saved file with the dungeon reader the game uses.
    std::unique_ptr<CFloorData> ReadAsTheGame(const QString& path) const;
};
