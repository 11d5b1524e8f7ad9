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
    : DialogPage(parent), m_bindings(settings)
{
    for (int slot = 0; slot < kBoundButtonCount; ++slot) {
        const int id = res::kJoyEditIds[slot];
        AddLabel(("ボタン" + std::to_string(slot)).c_str(), RowRect(slot, res::kLabelLeft, res::kLabelWidth));
        AddControl(id, new JoyEdit(*this, id, slot, contextMenu), RowRect(slot, res::kEditLeft, res::kEditWidth));
        AddLabel(res::kActionTexts[slot], RowRect(slot, res::kActionLeft, res::kActionWidth));
    }
    if (!m_bindings.CheckJoyBindings()) {
        m_bindings.ResetJoyBindings();
    }
}

void JoyPage::ShowJoyBindings()
{
    for (int slot = 0; slot < kBoundButtonCount; ++slot) {
        SetDlgItemText(res::kJoyEditIds[slot], m_bindings.SlotText(slot));
    }
}
