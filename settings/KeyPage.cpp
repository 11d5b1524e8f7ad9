/*
 * Lays out a row for each bindable key and carries presses in the fields into the settings record.
 * A field calls OnKeyPressed, which rebinds and then refreshes all the texts. Neither the
 * constructor nor ResetKeyBindings fills in the texts, so ShowKeyBindings must follow them.
 */
#include "KeyPage.h"


#include "KeyEdit.h"
#include "Resources.h"

namespace {

// Slot 10 starts at 10 + 10 * 19 = 200 units, slot 11 at 10 + 11 * 19 + 6 = 225.
QRect RowRect(int slot, int left, int width)
{
    const int gap = slot >= kActionKeyCount ? res::kDirectionGap : 0;
    return QRect(left, res::kRowTop + slot * res::kRowPitch + gap, width, res::kRowHeight);
}

QString SlotLabel(int slot)
{
    return slot < kActionKeyCount ? QStringLiteral("ボタン") + QString::number(slot)
                                  : QString::fromUtf8(res::kDirectionLabels[slot - kActionKeyCount]);
}

}  // namespace

KeyPage::KeyPage(ConfigSettings& settings, QMenu& contextMenu, QWidget* parent)
    : DialogPage(res::DialogUnitsOf(*parent), parent), m_bindings(settings)
{
    for (int slot = 0; slot < kBoundKeyCount; ++slot) {
        const int id = res::kKeyEditIds[slot];
        AddLabel(SlotLabel(slot), RowRect(slot, res::kLabelLeft, res::kLabelWidth));
        AddControl(id, new KeyEdit(*this, id, slot, contextMenu), RowRect(slot, res::kEditLeft, res::kEditWidth));
        if (slot < kActionKeyCount) {
            AddLabel(QString::fromUtf8(res::kActionTexts[slot]), RowRect(slot, res::kActionLeft, res::kActionWidth));
        }
    }
    if (!m_bindings.CheckKeyBindings()) {
        m_bindings.ResetKeyBindings();
    }
}

bool KeyPage::OnKeyPressed(int slot, const KeyCode* key)
{
    const bool bound = m_bindings.SetKeyFromVirtualKey(slot, key);
    // Needed on failure too, which may have reset every code; a swap changes a second field.
    ShowKeyBindings();
    return bound;
}

void KeyPage::ResetKeyBindings()
{
    m_bindings.ResetKeyBindings();
}

void KeyPage::ShowKeyBindings()
{
    for (int slot = 0; slot < kBoundKeyCount; ++slot) {
        SetText(res::kKeyEditIds[slot], m_bindings.SlotText(slot));
    }
}
