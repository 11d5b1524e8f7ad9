// A page built from a layout table and addressed by ids: where its controls stand, what each
// accessor reads of a control of another kind, and which changes reach the page.
#include "common/dialog/DialogPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Ids must differ from each other and from the label's 0; kMissing is given to no control.
constexpr int kEdit = 10;
constexpr int kBox = 11;
constexpr int kList = 12;
constexpr int kTrackbar = 13;
constexpr int kMissing = 99;

// Records each notification in order of arrival. The list is constructed before the constructor's
// body creates the controls, so it is ready for any notification from then on.
class TestPage : public DialogPage {
public:
    // With a base of 6 by 13, 4 units across make 6 pixels and 8 units down make 13.
    TestPage() : DialogPage(DialogUnits(6, 13, DialogUnits::Rounding::Nearest), nullptr)
    {
        CreateControls({
            {ControlKind::Label, 0, "名前", 7, 7, 30, 8},
            {ControlKind::Edit, kEdit, "", 40, 5, 61, 12},
            {ControlKind::CheckBox, kBox, "使う", 7, 21, 50, 10},
            {ControlKind::DropDownList, kList, "", 7, 35, 80, 60},
        });
        AddTrackbar(kTrackbar, 0, 10, QRect(7, 50, 100, 20));
    }

    std::vector<std::pair<int, ControlNotification>> reported;

protected:
    void OnCommand(int id, ControlNotification notification) override { reported.emplace_back(id, notification); }
};

TEST(DialogPageTest, ControlsStandWhereTheirUnitsSayAndAreFoundByTheirIds)
{
    TestPage page;
    // Edit at 40, 5, sized 61 by 12: 40*6/4 = 60, 5*13/8 = 8.125 gives 8, 61*6/4 = 91.5 gives 92,
    // and 12*13/8 = 19.5 gives 20.
    EXPECT_EQ(page.Control(kEdit)->geometry(), QRect(60, 8, 92, 20));
    EXPECT_EQ(page.Control(kBox)->geometry(), QRect(11, 34, 75, 16));
    EXPECT_EQ(page.Control(kTrackbar)->geometry(), QRect(11, 81, 150, 33));
    EXPECT_EQ(page.Control(0), nullptr) << "labels are not addressed";
    EXPECT_EQ(page.Control(kMissing), nullptr);
    EXPECT_EQ(page.Control(kEdit)->parentWidget(), &page);
    EXPECT_EQ(qobject_cast<QCheckBox*>(page.Control(kBox))->text(), QString::fromUtf8("使う"));
    EXPECT_EQ(qobject_cast<QSlider*>(page.Control(kTrackbar))->maximum(), 10);
}

// Reading a control that is missing or of another kind gives the empty answer; writing it does nothing.
TEST(DialogPageTest, AccessorsOfTheWrongKindReadEmptyAndWriteNothing)
{
    TestPage page;
    // Each write names an existing control of another kind, so the loop below would show any that
    // got through.
    page.SetText(kBox, QStringLiteral("12"));
    page.SetChecked(kEdit, true);
    page.SetSelection(kTrackbar, 1);
    page.SetTrackbarPosition(kList, 4);
    // Controls of the right kind read empty here too: the edit has no text, the box is unchecked,
    // the list has no entries and the trackbar stands at its minimum.
    for (int id : {kEdit, kBox, kList, kTrackbar, kMissing}) {
        EXPECT_EQ(page.Text(id), QString()) << id;
        EXPECT_FALSE(page.IsChecked(id)) << id;
        EXPECT_EQ(page.Selection(id), -1) << id;
        EXPECT_EQ(page.TrackbarPosition(id), 0) << id;
    }
    // The same accessors on the right kinds, which proves that the empty answers above came from
    // the mismatch.
    page.SetText(kEdit, QStringLiteral("日本語"));
    page.SetChecked(kBox, true);
    page.FillList(kList, {QStringLiteral("一"), QStringLiteral("二")});
    page.SetSelection(kList, 1);
    page.SetTrackbarPosition(kTrackbar, 7);
    EXPECT_EQ(page.Text(kEdit), QStringLiteral("日本語"));
    EXPECT_TRUE(page.IsChecked(kBox));
    EXPECT_EQ(page.Selection(kList), 1);
    EXPECT_EQ(page.TrackbarPosition(kTrackbar), 7);
}

TEST(DialogPageTest, EditsClicksAndConfirmedEntriesReachThePage)
{
    TestPage page;
    page.FillList(kList, {QStringLiteral("一"), QStringLiteral("二")});
    // Text set by the program is reported like typed text.
    page.SetText(kEdit, QStringLiteral("5"));
    qobject_cast<QCheckBox*>(page.Control(kBox))->click();
    // Qt emits activated only when a user picks an entry, so the test emits it itself.
    emit qobject_cast<QComboBox*>(page.Control(kList))->activated(1);
    page.SetTrackbarPosition(kTrackbar, 3);
    // The whole list is compared, so filling the list and moving the trackbar must report nothing.
    const std::vector<std::pair<int, ControlNotification>> expected = {
        {kEdit, ControlNotification::EditChange},
        {kBox, ControlNotification::Clicked},
        {kList, ControlNotification::ListConfirm},
    };
    EXPECT_EQ(page.reported, expected);
}

}  // namespace
