/*
 * Turns a layout table into Qt widgets and lets a page work with them by id. CreateControls makes
 * each widget, and AddControl places it, enters it in the id map and connects its signal to the
 * virtual OnCommand. The accessors look an id up and cast the widget to the kind they need; an
 * unknown id or another kind makes a setter do nothing and a getter return a neutral value.
 * Controls must therefore exist before their texts, limits or entries are set.
 */
#include "common/dialog/DialogPage.h"

#include "common/dialog/ToolTipText.h"
#include "common/dialog/TypingLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

DialogPage::DialogPage(const DialogUnits& units, QWidget* parent) : QWidget(parent), m_units(units) {}

void DialogPage::CreateControls(const std::vector<ControlTemplate>& controls)
{
    for (const ControlTemplate& control : controls) {
        // Table order is creation order, which Qt takes as the tab order.
        AddControl(control.id, CreateControl(control), QRect(control.x, control.y, control.width, control.height));
    }
}

void DialogPage::AddControl(int id, QWidget* control, const QRect& units)
{
    // The page becomes the owner, so the pointers in m_controls are only borrowed.
    control->setParent(this);
    control->setGeometry(m_units.ToPixels(units));
    // Labels and groups share id 0, so they are neither entered in the map nor connected.
    if (id != 0) {
        m_controls[id] = control;
        Connect(id, control);
    }
}

QLabel* DialogPage::AddLabel(const QString& text, const QRect& units)
{
    auto* label = new QLabel(text, this);
    AddControl(0, label, units);
    return label;
}

// Connect has no case for sliders, so moving a trackbar does not reach OnCommand; a page that must
// react connects to the returned slider itself.
QSlider* DialogPage::AddTrackbar(int id, int lowest, int highest, const QRect& units)
{
    auto* trackbar = new QSlider(Qt::Horizontal, this);
    trackbar->setRange(lowest, highest);
    trackbar->setTickPosition(QSlider::TicksBelow);
    trackbar->setTickInterval(1);
    AddControl(id, trackbar, units);
    return trackbar;
}

QWidget* DialogPage::CreateControl(const ControlTemplate& control)
{
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case ControlKind::Label:
        return new QLabel(text, this);
    case ControlKind::Group:
        return new QGroupBox(text, this);
    case ControlKind::Edit:
    case ControlKind::NumberEdit:
        return new QLineEdit(this);
    case ControlKind::ReadOnlyEdit: {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        return edit;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, this);
    case ControlKind::DropDownList:
        return new QComboBox(this);
    case ControlKind::Button: {
        auto* button = new QPushButton(text, this);
        // In a dialog Qt would otherwise let the Enter key press this button while an edit has the
        // focus.
        button->setAutoDefault(false);
        return button;
    }
    }
    return nullptr;
}

void DialogPage::Connect(int id, QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // textChanged also fires for a text set by the program, so OnCommand can run inside
        // SetText. The signals used below come from the user alone: setChecked and setCurrentIndex
        // do not emit them.
        connect(edit, &QLineEdit::textChanged, this, [this, id] { OnCommand(id, ControlNotification::EditChange); });
    } else if (auto* box = qobject_cast<QAbstractButton*>(control)) {
        connect(box, &QAbstractButton::clicked, this, [this, id] { OnCommand(id, ControlNotification::Clicked); });
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        connect(list, &QComboBox::activated, this, [this, id] { OnCommand(id, ControlNotification::ListConfirm); });
    }
}

void DialogPage::OnCommand(int, ControlNotification) {}

QWidget* DialogPage::Control(int id) const
{
    const auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

QLineEdit* DialogPage::Edit(int id) const
{
    return qobject_cast<QLineEdit*>(Control(id));
}

QCheckBox* DialogPage::CheckBox(int id) const
{
    return qobject_cast<QCheckBox*>(Control(id));
}

QComboBox* DialogPage::List(int id) const
{
    return qobject_cast<QComboBox*>(Control(id));
}

QSlider* DialogPage::Trackbar(int id) const
{
    return qobject_cast<QSlider*>(Control(id));
}

QString DialogPage::Text(int id) const
{
    const QLineEdit* edit = Edit(id);
    return edit != nullptr ? edit->text() : QString();
}

void DialogPage::SetText(int id, const QString& text)
{
    if (QLineEdit* edit = Edit(id)) {
        const auto limit = m_limits.find(id);
        if (limit != m_limits.end()) {
            // Must come before setText, because the validator compares with the accepted length.
            // With a limit of 5, setting 999999 raises that length to 6; the user can then shorten
            // the text but not add a seventh digit.
            limit->second->AllowText(text);
        }
        edit->setText(text);
    }
}

void DialogPage::SetNumber(int id, int value)
{
    SetText(id, QString::number(value));
}

void DialogPage::SetReadOnly(int id, bool readOnly)
{
    if (QLineEdit* edit = Edit(id)) {
        edit->setReadOnly(readOnly);
    }
}

int DialogPage::ReadClampedNumber(int id, ValueRange range) const
{
    bool isNumber = false;
    const long long value = Text(id).toLongLong(&isNumber);
    // An empty field counts as 0 and is then clamped, so a range of 200 to 2000 gives 200. Reading
    // 64 bits lets a number too large for an int, such as 9999999999, end at the upper bound.
    const long long read = isNumber ? value : 0;
    return static_cast<int>(std::max<long long>(range.lo, std::min<long long>(read, range.hi)));
}

BYTE DialogPage::ReadClampedByte(int id, ValueRange range) const
{
    // The range must lie within 0 to 255, or the cast would cut the clamped number.
    return static_cast<BYTE>(ReadClampedNumber(id, range));
}

bool DialogPage::IsChecked(int id) const
{
    const QCheckBox* box = CheckBox(id);
    return box != nullptr && box->isChecked();
}

void DialogPage::SetChecked(int id, bool checked)
{
    if (QCheckBox* box = CheckBox(id)) {
        box->setChecked(checked);
    }
}

int DialogPage::Selection(int id) const
{
    const QComboBox* list = List(id);
    return list != nullptr ? list->currentIndex() : -1;
}

void DialogPage::SetSelection(int id, int index)
{
    if (QComboBox* list = List(id)) {
        list->setCurrentIndex(index);
    }
}

void DialogPage::FillList(int id, const std::vector<QString>& entries)
{
    if (QComboBox* list = List(id)) {
        // The old selection goes with the old entries, so callers set the index after filling.
        list->clear();
        for (const QString& entry : entries) {
            list->addItem(entry);
        }
    }
}

int DialogPage::TrackbarPosition(int id) const
{
    const QSlider* trackbar = Trackbar(id);
    return trackbar != nullptr ? trackbar->value() : 0;
}

void DialogPage::SetTrackbarPosition(int id, int position)
{
    if (QSlider* trackbar = Trackbar(id)) {
        trackbar->setValue(position);
    }
}

void DialogPage::SetTextLimit(int id, int limit)
{
    QLineEdit* edit = Edit(id);
    if (edit == nullptr) {
        return;
    }
    // The edit is the validator's parent and deletes it; m_limits keeps a pointer only so that
    // SetText can announce longer texts.
    auto* typingLimit = new TypingLimit(edit, limit);
    edit->setValidator(typingLimit);
    m_limits[id] = typingLimit;
}

void DialogPage::AlignRight(int id)
{
    if (QLineEdit* edit = Edit(id)) {
        edit->setAlignment(Qt::AlignRight);
    }
}

void DialogPage::AddToolTip(int id, const QString& text, bool multiLine)
{
    if (QWidget* control = Control(id)) {
        control->setToolTip(multiLine ? WrapToolTipText(text, QFontMetrics(QToolTip::font()), kToolTipWrapWidth) : text);
    }
}

void DialogPage::PostFocus(int id)
{
    // The control may be deleted before the timer fires; the QPointer is null then, as it is for
    // an unknown id. With the page as context, the call is dropped if the page goes first.
    QPointer<QWidget> control = Control(id);
    QTimer::singleShot(0, this, [control]() {
        if (control != nullptr) {
            control->setFocus(Qt::OtherFocusReason);
        }
    });
}
