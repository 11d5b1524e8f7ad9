// The inventory (MenuInventory): two pages of carried items and the page of the item underfoot, the item
// rows that the lists share, the throw and tread shortcuts and the price, equipment and uses panels.
#include <algorithm>
#include <climits>

#include "Vemo.h"
#include "common/FloorData.h"
#include "common/ItemKindLayout.h"
#include "frame/Globals.h"
#include "frame/ItemTables.h"
#include "frame/PlaySE.h"
#include "frame/Texture.h"
#include "heroine/Character.h"
#include "heroine/Item.h"
#include "platform/d3d9.h"
#include "presentation/MenuInfoCommon.h"
#include "presentation/MenuWindow.h"
#include "scenes/Replay.h"

using namespace menu;

namespace {

// Background of the price tag in a list: the second colour for an item marked charged, the first
// for the others.
constexpr DWORD kPaidBox = 0xFF30A030;
constexpr DWORD kChargedBox = 0xFFE03030;
// Indexed by an item's colourClass, which DrawItemRows clamps to 0..5; a new class needs a new
// entry and a wider clamp.
constexpr DWORD kNameColours[6] = {0xFFFFFFFF, 0xFF80FFFF, 0xFFFFFF40, 0xFFFF60F0, 0xFFE89040, 0xFF909090};
// Seal bits that UsesPanelWanted tests. The first lets a weapon show its uses, and the second
// overrides it. A shield has a bit of its own.
constexpr DWORD kWeaponUsesSeal = 0x400;
constexpr DWORD kWeaponUsesHiddenSeal = 0x200000;
constexpr DWORD kShieldUsesSeal = 0x1000;

// Values 0 to 3 index kPlaces in DrawUsesPanel, so the two orders have to match. UsesHidden is no
// index; DrawItemPanels sorts it out before drawing.
enum UsesPlacement : int {
    UsesAlone = 0,
    UsesAboveEquipment = 1,
    UsesAbovePrice = 2,
    UsesBesideFeet = 3,
    UsesHidden = -1,
};

// A position outside the shop and in it: in the shop the lists widen by 49 pixels on each side.
float Layout(BYTE shop, float outside, float inShop)
{
    return shop ? inShop : outside;
}

// The sell price text of a kind identified by kind (bracelets, amulets, grass, staffs, scrolls).
bool KindPriceText(int category, int kind, const WCHAR** text, int* length)
{
    namespace L = ItemKindLayout;
    int textOffset = 0;
    int lengthOffset = 0;
    // Where the text lies in a record depends on the layout that the category shares: accessories,
    // plants or scrolls. Other categories have no text here and return false.
    switch (category) {
    case ItemBracelet:
    case ItemAmulet: textOffset = L::Accessory::kSellText; lengthOffset = L::Accessory::kSellTextLength; break;
    case ItemGrass:
    case ItemStaff: textOffset = L::Plant::kSellText; lengthOffset = L::Plant::kSellTextLength; break;
    case ItemScroll: textOffset = L::Scroll::kSellText; lengthOffset = L::Scroll::kSellTextLength; break;
    default: return false;
    }
    // On failure text and length are left unset, so the caller has to give them values beforehand.
    const BYTE* record = CItem::KindRecord(category, kind);
    if (record == nullptr) {
        return false;
    }
    *text = ItemKindText(record, textOffset);
    *length = std::clamp(ItemKindInt(record, lengthOffset), 0, L::kPriceTextUnits - 1);
    return true;
}

bool UsesPanelWanted(const ItemData& item)
{
    // Both bounds at 0 mean there is nothing to show, whatever the category.
    if (item.usesLow == 0 && item.usesHigh == 0) {
        return false;
    }
    switch (item.category) {
    // A weapon needs the one seal and must lack the other.
    case ItemWeapon: return (item.seals & kWeaponUsesSeal) != 0 && (item.seals & kWeaponUsesHiddenSeal) == 0;
    case ItemShield: return (item.seals & kShieldUsesSeal) != 0;
    case ItemAmulet:
    // Amulets and staffs show the range only while their values are not known.
    case ItemStaff: return item.valuesKnown == 0;
    default: return false;
    }
}

// The text without its leading spaces (the heroine's digit texts are right-aligned).
int TrimLeading(const WCHAR*& text, int length)
{
    // Moves the caller's pointer past the spaces and returns the rest of the length: two spaces
    // and "12" with length 4 give a pointer to the 1 and 2. A text of spaces only gives 0.
    while (length > 0 && *text == u' ') {
        ++text;
        --length;
    }
    return length;
}

}  // namespace

// ---- The rows of a list

ItemData* CMenuWindow::GetListItem(int tab, int row, bool anyItem)
{
    // The result is not null: a request that fits no row falls through to the first carried slot.
    // Ask RowHoldsItem first where the difference matters.
    CCharacter& heroine = *g_pCharacter;
    // Checks against the size of the bag, not the number of items carried, so a slot past the last
    // item can be returned as well.
    if (tab == 0 && row >= 0 && row < CCharacter::kMaxItems) {
        return &heroine.items[row];
    }
    // The second page starts ten slots on: its row 4 is items[14].
    if (tab == 1 && row >= 0 && row + 10 < CCharacter::kMaxItems) {
        return &heroine.items[row + 10];
    }
    if (tab == 2) {
        if (TrapUsableUnderfoot()) {
            return &trapItem;
        }
        // Drawing passes anyItem to see whatever lies there; the key handling asks for the handled
        // item only.
        if (ItemData* underfoot = anyItem ? floorItem : handledFloorItem) {
            return underfoot;
        }
    }
    return &heroine.items[0];
}

// Whether the decide key has an item to open the commands of on the row.
bool CMenuWindow::RowHoldsItem(int tab, int row) const
{
    // Counts the items really carried: with 13, rows 0 to 2 of the second page hold one.
    const int count = g_pCharacter->itemCount;
    switch (tab) {
    case 0: return row < count;
    case 1: return row + 10 < count;
    case 2:
        // Tab 2 has a single place, so the row is not looked at. A floor item that is not handled
        // does not count here, though it is still drawn.
        return handledFloorItem != nullptr ||
               (TrapUsableUnderfoot() && CItem::IsTrapObject(trapItem.category, trapItem.kind));
    default: return false;
    }
}

// Works out the pages anew from what she carries and what lies underfoot. With 13 items and one
// that can be handled underfoot, the three pages have 10, 3 and 1 rows. The current row and tab
// are not touched.
void CMenuWindow::PrepareInventory()
{
    const int count = g_pCharacter->itemCount;
    TabList& list = inventory;
    // The first page is there even with an empty bag, so the message for carrying nothing has a
    // place.
    list.present[0] = 1;
    list.present[1] = count > 10 ? 1 : 0;
    list.present[2] = handledFloorItem != nullptr || TrapUsableUnderfoot() ? 1 : 0;
    list.tabCount = list.present[0] + list.present[1] + list.present[2];
    list.rowCounts[0] = std::min(count, 10);
    list.rowCounts[1] = count > 10 ? count - 10 : 0;
    list.rowCounts[2] = list.present[2];
    SetTabArrows(list);
}

// Page keys, or else the row with the vertical repeat; the blink runs while the page stays.
void CMenuWindow::MoveInList(TabList& list)
{
    if (SwitchTab(list.row, list.tab, list.tabCount, list.rowCounts, list.present, true)) {
        // Starts the repeat and the arrow sweep afresh on the new page, so a held key has to wait
        // out its delay again.
        ResetRepeat();
        return;
    }
    const int rows = list.rowCounts[std::clamp(list.tab, 0, 2)];
    // Read even when there is only one row, so the repeat keeps following the keys.
    const int step = ReadVerticalRepeat();
    if (rows > 1) {
        list.row = WrapCursor(list.row, step, rows, true);
    }
    AdvanceBlink();
}

// Takes one key a frame in a fixed order: close, decide, throw, tread. The list moves only when
// none of them was pressed.
void CMenuWindow::UpdateInventory(MenuAction& action)
{
    TabList& list = inventory;
    if (ReadCloseKeys(action, MenuMain)) {
        return;
    }
    const bool playback = g_pReplay->IsPlayingBack();
    const bool holdsItem = RowHoldsItem(list.tab, list.row);
    if (g_pKeyInput->IsTriggered(KeyDecide)) {
        // Deciding on an empty row makes no sound and only resets the repeat.
        if (!holdsItem) {
            ResetRepeat();
            return;
        }
        g_pPlaySE->Play(SoundDecide, false);
        Open(MenuItemCommands, false);
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyThrow)) {
        D3DCOLOR colour = 0;
        // An item lies underfoot but is not handled. It has to be refused here, because
        // GetListItem could otherwise answer with the trap or the first carried item.
        const bool unreachable = list.tab == 2 && handledFloorItem == nullptr && floorItem != nullptr;
        // The comma expression calls GetThrowCommand for the colour it sets; any colour but white
        // means the throw is not allowed. It comes last, so the call is made only for a row that
        // holds an item.
        if (playback || !holdsItem || unreachable ||
            (GetThrowCommand(colour, GetListItem(list.tab, list.row, false), list.tab == 2), colour != kWhite)) {
            g_pPlaySE->Play(SoundRefused, false);
        } else {
            g_pPlaySE->Play(SoundDecide, false);
            action.action = MenuActionThrow;
            SetActionSlot(action, list.row, list.tab);
        }
        ResetRepeat();
        return;
    }
    if (g_pKeyInput->IsTriggered(KeyTread)) {
        // During playback or on an empty row this key is silent, while the throw key plays the
        // refusal.
        if (!playback && holdsItem) {
            const ItemData* item = GetListItem(list.tab, list.row, false);
            D3DCOLOR colour = 0;
            // Putting down is tried first and swapping second, each only when offered in white.
            // Both are meant for carried items, so the feet page goes straight to the refusal.
            if (list.tab != 2 && GetPutCommand(colour, item) && colour == kWhite) {
                action.action = MenuActionPut;
                SetActionSlot(action, list.row, list.tab);
            } else if (list.tab != 2 && GetSwapCommand(colour, item) && colour == kWhite) {
                action.action = MenuActionSwap;
                SetActionSlot(action, list.row, list.tab);
            } else {
                g_pPlaySE->Play(SoundRefused, false);
            }
        }
        ResetRepeat();
        return;
    }
    MoveInList(list);
}

// Draws up to ten rows, either through swapList, whose entries are slots of the bag, or through
// GetListItem. The first way suits a list that leaves items out; the second follows the
// inventory's pages.
void CMenuWindow::DrawItemRows(float x, float y, float rowDepth, float markDepth, int tab, int count,
                               bool throughIndexList, bool showPrices)
{
    if (count <= 0) {
        DrawMenuText(x, y, rowDepth, kWhite, throughIndexList ? u"何もない" : u"何も持っていない",
                     throughIndexList ? 4 : 8, 0);
        return;
    }
    const CCharacter& heroine = *g_pCharacter;
    // Ten rows fill the window, so a larger count is cut off.
    for (int i = 0; i < count && i < 10; ++i) {
        const ItemData* item = nullptr;
        if (throughIndexList) {
            // Position in the whole index list: row 2 of page 1 is entry 12. The first entry past
            // the end, or naming a slot outside the bag, ends the drawing.
            const int entry = 10 * tab + i;
            if (entry >= swapCount || swapList[entry] >= CCharacter::kMaxItems) {
                break;
            }
            item = &heroine.items[swapList[entry]];
        } else {
            // Asks for any item, so one underfoot that cannot be handled is still shown.
            item = GetListItem(tab, i, true);
        }
        const float rowY = y + 32.0f * static_cast<float>(i);
        DrawItemIcon(item->category, item->kind, x, rowY, rowDepth);
        DrawMenuText(x + 28.0f, rowY, rowDepth, kNameColours[std::clamp(item->colourClass, 0, 5)], item->name,
                     std::clamp(item->nameLength, 0, kItemNameUnits), 0);
        // The tag shows only for unpaid goods, in the shop layout, and when the caller asks for
        // prices.
        if (item->unpaid && shopLayout && showPrices) {
            const int n = std::clamp(item->priceTagLength, 0, 6);
            // Right-aligns the tag in a field of six characters, 14 pixels each. With 4 characters
            // it starts at x + 364, with 6 at x + 336, and both end at x + 420.
            const float x0 = x + 28.0f + 294.0f + 14.0f + 14.0f * static_cast<float>(6 - n);
            DrawPriceBox(x0 - 2.0f, rowY, x0 + 14.0f * static_cast<float>(n) + 4.0f, rowY + 30.0f, rowDepth,
                         item->charged ? kChargedBox : kPaidBox);
            DrawMenuText(x0, rowY, markDepth, kWhite, item->priceTag, n, 0);
        }
        const bool unknownKind = item->kindKnown == 0;
        // Equipped, seen but of unknown kind, and read scroll of unknown kind. The order has to
        // match markU and markV.
        const bool marks[3] = {item->equipped != 0, unknownKind && item->seen != 0,
                               item->category == ItemScroll && unknownKind && item->read != 0};
        int shown = 0;
        for (int mark = 0; mark < 3; ++mark) {
            if (!marks[mark]) {
                continue;
            }
            // Marks close up, two to a line, so a missing one leaves no gap. A third goes below
            // the first, 16 pixels lower.
            const float markX = x - 2.0f + 16.0f * static_cast<float>(shown % 2);
            const float markY = rowY - 2.0f + 16.0f * static_cast<float>(shown / 2);
            SetSpriteQuad(quad, {markX, markY, markX + 16.0f, markY + 16.0f}, markDepth, kWhite, markU[mark],
                          markV[mark]);
            DrawSpriteQuad(g_pItem->sheet != nullptr ? g_pItem->sheet->GetTexture() : nullptr, quad);
            ++shown;
        }
    }
}

void CMenuWindow::DrawPriceBox(float left, float top, float right, float bottom, float depth, D3DCOLOR colour)
{
    // Uses a quad of its own, so the sprite quad shared by the other draws is not overwritten.
    SetFlatQuad(priceBoxQuad, {left, top, right, bottom}, depth, colour);
    DrawFlatQuad(priceBoxQuad);
}

// ---- The inventory window and its panels

void CMenuWindow::DrawInventory(int cursorFrame, bool pageArrows, bool hideUsesPanel)
{
    const BYTE shop = shopLayout;
    const TabList& list = inventory;
    const int tab = std::clamp(list.tab, 0, 2);
    // The feet page has a single row, so its frame ends at 148; the others keep room for ten rows
    // and end at 436.
    DrawFrame(Layout(shop, 57, 8), 80, Layout(shop, 439, 488), tab == 2 ? 148.0f : 436.0f, kD2, kWhite);
    const int rows = list.rowCounts[tab];
    DrawItemRows(Layout(shop, 87, 38), 100, kD3, kD4, tab, rows, false, true);
    // An empty page has neither cursor nor arrows, only the message from DrawItemRows.
    if (rows > 0) {
        DrawCursor(Layout(shop, 71, 22), 100.0f + 32.0f * static_cast<float>(list.row), kD5, cursorFrame, kWhite);
        if (pageArrows) {
            DrawPageArrows(list.arrowTypes[tab], Layout(shop, 392, 441), 71, kArrowDepth0, kArrowDepth1,
                           kArrowDepth2, blink);
        }
    }
    // Without an item there is nothing to describe. A floor item that cannot be handled is let
    // through, since its panels are still wanted.
    if (!RowHoldsItem(tab, list.row) && !(tab == 2 && floorItem != nullptr)) {
        return;
    }
    DrawItemPanels(*GetListItem(tab, list.row, true), tab == 2, hideUsesPanel);
}

// The price, equipment and uses panels beside a list; the uses panel moves aside on the feet page.
void CMenuWindow::DrawItemPanels(const ItemData& item, bool feetTab, bool hideUsesPanel)
{
    // The price helps with goods seen but not yet known. It is left out for unpaid goods while she
    // is in the shop, where the tag in the row shows a price.
    const bool pricePanel = item.kindKnown == 0 && item.seen != 0 && !(item.unpaid && g_pCharacter->inShop);
    const bool equipmentPanel = item.category == ItemWeapon || item.category == ItemShield;
    if (pricePanel) {
        DrawPricePanel(item);
    }
    if (equipmentPanel) {
        DrawEquipmentPanel(item);
    }
    if (!UsesPanelWanted(item)) {
        return;
    }
    // Alone, the uses panel takes the lower place, even if hideUsesPanel is set. Next to another
    // panel the feet page goes first and moves it to the left; then hideUsesPanel drops it;
    // otherwise it goes above the price panel, or above the equipment panel if there is no price.
    int placement = UsesAlone;
    if (pricePanel || equipmentPanel) {
        placement = feetTab ? UsesBesideFeet
                    : hideUsesPanel ? UsesHidden
                    : pricePanel    ? UsesAbovePrice
                                    : UsesAboveEquipment;
    }
    if (placement != UsesHidden) {
        DrawUsesPanel(item, placement);
    }
}

void CMenuWindow::DrawPricePanel(const ItemData& item)
{
    const BYTE shop = shopLayout;
    DrawFrame(Layout(shop, 439, 488), 336, Layout(shop, 583, 632), 436, kD2, kWhite);
    DrawMenuText(Layout(shop, 483, 532), 356, kD3, kWhite, u"売値：", 2, 0);
    float x = Layout(shop, 469, 518);
    const WCHAR* text = nullptr;
    int length = 0;
    if (KindPriceText(item.category, item.kind, &text, &length)) {
        // Right-aligns the price in five characters: a length of 3 shifts it by 28 pixels, so it
        // ends 70 from the left edge. Longer texts start at the edge and run on.
        if (length < 5) {
            x += 70.0f - 14.0f * static_cast<float>(length);
        }
        DrawMenuText(x, 388, kD3, kWhite, text, length, 0);
    }
    // The unit follows the last digit. When no text was found length is still 0, and the unit
    // stands alone at the left.
    DrawMenuText(x + 14.0f * static_cast<float>(length), 388, kD3, kWhite, u"G", 1, 0);
}

// Shows the value of the equipped weapon or shield above the arrow and, below it, the value after
// changing to this item.
void CMenuWindow::DrawEquipmentPanel(const ItemData& item)
{
    const BYTE shop = shopLayout;
    const CCharacter& heroine = *g_pCharacter;
    DrawFrame(Layout(shop, 439, 488), 304, Layout(shop, 583, 632), 436, kD2, kWhite);
    const float centre = Layout(shop, 511, 560);
    const WCHAR* equipped = item.category == ItemWeapon ? heroine.weaponValueText : heroine.shieldValueText;
    // Moves only the local pointer; the heroine's own text stays as it is. Without the trim the
    // leading spaces would push the number off centre.
    const int equippedLength = TrimLeading(equipped, 4);
    // Characters are 14 wide, so 7 per character is half the text: two characters around 511 run
    // from 497 to 525.
    DrawMenuText(centre - 7.0f * static_cast<float>(equippedLength), 324, kD3, kWhite, equipped, equippedLength, 0);
    DrawMenuText(Layout(shop, 497, 546), 356, kD3, kWhite, u"↓", 1, 0);
    // Taking the equipped item itself off leaves nothing.
    const int value = item.equipped ? 0 : item.strength;
    // The text is made again only when the value changes. The cache, the text and its length
    // belong together and have to be changed together.
    if (value != strengthTextCache) {
        strengthTextCache = value;
        strengthTextLength = CCharacter::IntToTextLen(strengthText, value, 5);
    }
    DrawMenuText(centre - 7.0f * static_cast<float>(strengthTextLength), 388, kD3, kWhite, strengthText,
                 strengthTextLength, 0);
}

void CMenuWindow::DrawUsesPanel(const ItemData& item, int placement)
{
    struct Place {
        float frame[2][4];  // outside the shop, in it
        float label[2][2];
    };
    // One entry per UsesPlacement value, in the order of that enum. Inside each, index 0 is the
    // normal layout and 1 the shop's, 49 pixels further right.
    static constexpr Place kPlaces[4] = {
        {{{439, 336, 583, 436}, {488, 336, 632, 436}}, {{469, 356}, {518, 356}}},
        {{{439, 204, 583, 304}, {488, 204, 632, 304}}, {{469, 224}, {518, 224}}},
        {{{439, 236, 583, 336}, {488, 236, 632, 336}}, {{469, 256}, {518, 256}}},
        {{{295, 336, 439, 436}, {344, 336, 488, 436}}, {{325, 356}, {374, 356}}},
    };
    const Place& place = kPlaces[std::clamp(placement, 0, 3)];
    const int shop = shopLayout ? 1 : 0;
    const float(&frame)[4] = place.frame[shop];
    DrawFrame(frame[0], frame[1], frame[2], frame[3], kD2, kWhite);
    const float labelX = place.label[shop][0];
    const float labelY = place.label[shop][1];
    DrawMenuText(labelX + 14.0f, labelY, kD3, kWhite, u"残り", 2, 0);
    const int bounds[2] = {item.usesLow, item.usesHigh};
    for (int i = 0; i < 2; ++i) {
        // Each bound has its own cache and text, so a change in one does not rebuild the other.
        if (bounds[i] != usesBoundsCache[i]) {
            usesBoundsCache[i] = bounds[i];
            usesTextLengths[i] = CCharacter::IntToTextLen(usesTexts[i], bounds[i], 12);
        }
    }
    const bool alternate = placement == UsesBesideFeet;
    const float y = labelY + 32.0f;
    // A range is laid out around the sign: the lower bound ends at 497 in the normal layout, the
    // sign takes 28 pixels, and the upper bound starts at 525. Equal bounds are drawn as one
    // centred number.
    if (bounds[0] != bounds[1]) {
        const float end = (alternate ? Layout(shopLayout, 325, 374) : Layout(shopLayout, 469, 518)) + 28.0f;
        const float x = end - 14.0f * static_cast<float>(usesTextLengths[0]);
        DrawMenuText(x, y, kD3, kWhite, usesTexts[0], usesTextLengths[0], 0);
        DrawMenuText(end, y, kD3, kWhite, u"～", 1, 0);
        DrawMenuText(end + 28.0f, y, kD3, kWhite, usesTexts[1], usesTextLengths[1], 0);
    } else {
        // The middle of the frame chosen above: 367 lies halfway between 295 and 439, and 511
        // between 439 and 583. Moving a frame in kPlaces means moving these as well.
        const float centre = alternate ? Layout(shopLayout, 367, 416) : Layout(shopLayout, 511, 560);
        DrawMenuText(centre - 7.0f * static_cast<float>(usesTextLengths[0]), y, kD3, kWhite, usesTexts[0],
                     usesTextLengths[0], 0);
    }
}
