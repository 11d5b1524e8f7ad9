// A page of a dialog whose controls are laid out in dialog units from a table, like a dialog
// template, and addressed by their ids afterwards, so that a page reads like its design: set and
// read texts, numbers, lists, check boxes and trackbars by id.
#pragma once

#include "common/DungeonLimits.h"
#include "common/dialog/DialogUnits.h"
#include "platform/types.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class TypingLimit;

enum class ControlKind { Label, Group, Edit, NumberEdit, ReadOnlyEdit, CheckBox, DropDownList, Button };

// One control of a page's layout; a label or group has id 0. Position and size in dialog units.
struct ControlTemplate {
    ControlKind kind;
    int id;
    const char* text;  // UTF-8
    int x, y, width, height;
};

// Which change a control reports to its page.
enum class ControlNotification {
    EditChange,   // the text changed, by the user or by the program
    ListConfirm,  // the user confirmed a list entry
    Clicked,      // the user clicked a check box or a button
};

class DialogPage : public QWidget {
public:
    DialogPage(const DialogUnits& units, QWidget* parent);

    QWidget* Control(int id) const;

    // The text of an edit.
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    // Writes a signed decimal number.
    void SetNumber(int id, int value);
    // A read-only edit shows its text but takes no typing.
    void SetReadOnly(int id, bool readOnly);
    // Reads the field as a signed decimal number, 0 when it is not one, clamped into range.
    // Reading never fails.
    int ReadClampedNumber(int id, ValueRange range) const;
    BYTE ReadClampedByte(int id, ValueRange range) const;

    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    // The list's selected index, -1 when nothing is selected.
    int Selection(int id) const;
    void SetSelection(int id, int index);
    void FillList(int id, const std::vector<QString>& entries);

    int TrackbarPosition(int id) const;
    void SetTrackbarPosition(int id, int position);

    // A typing limit: the user cannot make the text longer than limit characters; a longer text
    // set by the program stays as it is.
    void SetTextLimit(int id, int limit);
    // Shows the edit's text at its right edge, as numbers are.
    void AlignRight(int id);
    // A tooltip that is shown while the pointer is over the control, also when the dialog is not
    // active; a multi-line one is wrapped at 256 pixels besides its own line breaks.
    void AddToolTip(int id, const QString& text, bool multiLine);
    // Gives the control the focus once the current event has been handled.
    void PostFocus(int id);

protected:
    // Builds the controls of a layout table.
    void CreateControls(const std::vector<ControlTemplate>& controls);
    // Places a control the page made itself; one with id 0 is not addressed afterwards.
    void AddControl(int id, QWidget* control, const QRect& units);
    QLabel* AddLabel(const QString& text, const QRect& units);
    // A horizontal trackbar from lowest to highest with a tick at each step.
    QSlider* AddTrackbar(int id, int lowest, int highest, const QRect& units);
    // A change reported by a control of this page; a page that needs none ignores them.
    virtual void OnCommand(int id, ControlNotification notification);

    QLineEdit* Edit(int id) const;

private:
    QWidget* CreateControl(const ControlTemplate& control);
    void Connect(int id, QWidget* control);
    QCheckBox* CheckBox(int id) const;
    QComboBox* List(int id) const;
    QSlider* Trackbar(int id) const;

    DialogUnits m_units;
    std::map<int, QWidget*> m_controls;
    std::map<int, TypingLimit*> m_limits;
};
