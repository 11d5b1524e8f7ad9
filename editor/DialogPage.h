// The facade every page of the editor is written against: controls are laid out in dialog units
// from a table, like a dialog template, and addressed by their ids afterwards, so that a page
// reads like its design (set and read texts, numbers, lists and check boxes by id).
#pragma once

#include "common/DungeonLimits.h"
#include "platform/types.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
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

// Dialog units of the dialog font in pixels.
QRect DialogUnitsToPixels(int x, int y, int width, int height);

class DialogPage : public QWidget {
public:
    explicit DialogPage(QWidget* parent);

    QWidget* Control(int id) const;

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

    // A typing limit: the user cannot make the text longer than limit characters; a longer text
    // set by the program stays as it is.
    void SetTextLimit(int id, int limit);
    // Shows the edit's text at its right edge, as numbers are.
    void AlignRight(int id);
    // Puts the number filter in front of the edit (NumberEditProc).
    void InstallNumberEdit(int id);
    // A tooltip that is shown while the pointer is over the control, also when the dialog is not
    // active; a multi-line one is wrapped at 256 pixels besides its own line breaks.
    void AddToolTip(int id, const QString& text, bool multiLine);

protected:
    // Builds the controls of a layout table.
    void CreateControls(const std::vector<ControlTemplate>& controls);
    // A change reported by a control of this page.
    virtual void OnCommand(int id, ControlNotification notification) = 0;

private:
    QWidget* CreateControl(const ControlTemplate& control);
    void Connect(const ControlTemplate& control, QWidget* widget);
    QLineEdit* Edit(int id) const;
    QCheckBox* CheckBox(int id) const;
    QComboBox* List(int id) const;

    std::map<int, QWidget*> m_controls;
    std::map<int, TypingLimit*> m_limits;
};
