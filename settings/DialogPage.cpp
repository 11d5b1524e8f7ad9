/*
 * Builds pages of widgets that are found again by number. AddControl sizes a control from dialog
 * units and enters it in m_items; the accessors look it up there through Item and cast it to the
 * widget type they expect. Text is converted between Shift-JIS and Qt's strings on the way in and
 * out.
 */
#include "DialogPage.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTimer>

#include "platform/text.h"

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetLength = 52;

QString FromSjis(const std::string& text)
{
    return QString::fromStdString(SjisToUtf8(text));
}

}  // namespace

QRect DialogUnitsToPixels(const QWidget& dialog, const QRect& units)
{
    const QFontMetrics metrics(dialog.font());
    // The sum of 52 letter widths over 26 is twice the average, so adding 1 and halving rounds it:
    // 390 pixels give 15, then 8.
    const int baseX = (metrics.horizontalAdvance(QLatin1String(kAlphabet)) / (kAlphabetLength / 2) + 1) / 2;
    const int baseY = metrics.height();
    // Multiplies before dividing to keep the fraction: 10 units at a base of 7 give 70 / 4 = 17
    // pixels.
    auto across = [&](int value) { return value * baseX / 4; };
    auto down = [&](int value) { return value * baseY / 8; };
    return QRect(across(units.x()), down(units.y()), across(units.width()), down(units.height()));
}

DialogPage::DialogPage(QWidget* parent) : QWidget(parent) {}

QCheckBox* DialogPage::AddCheckBox(int id, const char* text, const QRect& units)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), this);
    AddControl(id, box, units);
    return box;
}

QSlider* DialogPage::AddTrackbar(int id, int lowest, int highest, const QRect& units)
{
    auto* trackbar = new QSlider(Qt::Horizontal, this);
    trackbar->setRange(lowest, highest);
    trackbar->setTickPosition(QSlider::TicksBelow);
    trackbar->setTickInterval(1);
    AddControl(id, trackbar, units);
    return trackbar;
}

QLabel* DialogPage::AddLabel(const char* text, const QRect& units)
{
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setGeometry(DialogUnitsToPixels(*this, units));
    return label;
}

void DialogPage::AddControl(int id, QWidget* control, const QRect& units)
{
    control->setParent(this);
    control->setGeometry(DialogUnitsToPixels(*this, units));
    m_items.insert(id, control);
}

// Null for an id that was not added. The typed accessors do not test for that, so their id must
// belong to a control of the matching class.
QWidget* DialogPage::Item(int id) const
{
    return m_items.value(id);
}

void DialogPage::CheckDlgButton(int id, bool checked)
{
    static_cast<QCheckBox*>(Item(id))->setChecked(checked);
}

bool DialogPage::IsDlgButtonChecked(int id) const
{
    return static_cast<QCheckBox*>(Item(id))->isChecked();
}

void DialogPage::SetTrackbarPos(int id, int position)
{
    static_cast<QSlider*>(Item(id))->setValue(position);
}

int DialogPage::TrackbarPos(int id) const
{
    return static_cast<QSlider*>(Item(id))->value();
}

void DialogPage::SetDlgItemText(int id, const std::string& sjisText)
{
    static_cast<QLineEdit*>(Item(id))->setText(FromSjis(sjisText));
}

std::string DialogPage::GetDlgItemText(int id, int maxChars) const
{
    // The cut counts UTF-16 units before conversion, so three kana can return as six Shift-JIS
    // bytes.
    const QString text = static_cast<QLineEdit*>(Item(id))->text().left(maxChars);
    return Utf8ToSjis(text.toStdString());
}

void DialogPage::PostFocus(int id)
{
    QPointer<QWidget> control = Item(id);
    // The zero timer fires back in the event loop. QPointer turns null if the control is deleted
    // meanwhile, and the page as context cancels the call if it goes first.
    QTimer::singleShot(0, this, [control]() {
        if (control != nullptr) {
            control->setFocus(Qt::OtherFocusReason);
        }
    });
}
