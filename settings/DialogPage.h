// A page of a dialog whose controls are placed in dialog units and addressed by their resource
// ids, so that the page code reads as the dialog's design: set and get texts, check boxes and
// trackbar positions by id. Texts that pass through it are Shift-JIS; resource texts are UTF-8.
#pragma once

#include <QHash>
#include <QRect>
#include <QWidget>

#include <string>

class QCheckBox;
class QLabel;
class QSlider;

// Dialog units follow the dialog font, as a dialog resource does: a quarter of the average
// character width across, an eighth of the character height down.
QRect DialogUnitsToPixels(const QWidget& dialog, const QRect& units);

class DialogPage : public QWidget {
public:
    explicit DialogPage(QWidget* parent = nullptr);

    // Building the page from its resource.
    QCheckBox* AddCheckBox(int id, const char* text, const QRect& units);
    QSlider* AddTrackbar(int id, int lowest, int highest, const QRect& units);
    QLabel* AddLabel(const char* text, const QRect& units);
    // A control made by the page itself, placed and registered under its id.
    void AddControl(int id, QWidget* control, const QRect& units);

    QWidget* Item(int id) const;
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    void SetTrackbarPos(int id, int position);
    int TrackbarPos(int id) const;
    void SetDlgItemText(int id, const std::string& sjisText);
    // At most maxChars characters of the control's text.
    std::string GetDlgItemText(int id, int maxChars) const;
    // Gives the control the focus once the current event has been handled.
    void PostFocus(int id);

private:
    QHash<int, QWidget*> m_items;
};
