/*
 * Lays out one row per action key, with a label, a JoyEdit and the action's name, and owns the
 * bindings those fields edit. The constructor leaves the fields without text; ShowJoyBindings
 * fills them.
 */
#include "JoyPage.h"

#include "JoyEdit.h"
#include "Resources.h"

namespace {

QRect RowRect(int slot, int left, int width)
{
    return QRect(left, res::kRowTop + slot * res::kRowPitch, width, res::kRowHeight);
}

}  // namespace

JoyPage::JoyPage(ConfigSettings& settings, QMenu& contextMenu, QWidget* parent)
    : DialogPage(res::DialogUnitsOf(*parent), parent), m_bindings(settings)
{
    for (int slot = 0; slot < kBoundButtonCount; ++slot) {
        const int id = res::kJoyEditIds[slot];
        AddLabel(QStringLiteral("ボタン") + QString::number(slot), RowRect(slot, res::kLabelLeft, res::kLabelWidth));
        AddControl(id, new JoyEdit(*this, id, slot, contextMenu), RowRect(slot, res::kEditLeft, res::kEditWidth));
        AddLabel(QString::fromUtf8(res::kActionTexts[slot]), RowRect(slot, res::kActionLeft, res::kActionWidth));
    }
    // Checked before anything is shown, because later swaps assume that buttons start distinct and
    // in range.
    if (!m_bindings.CheckJoyBindings()) {
        m_bindings.ResetJoyBindings();
    }
}

void JoyPage::ShowJoyBindings()
{
    for (int slot = 0; slot < kBoundButtonCount; ++slot) {
        SetText(res::kJoyEditIds[slot], m_bindings.SlotText(slot));
    }
}
