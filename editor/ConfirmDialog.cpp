/*
 * Builds modal dialogs from layout tables and reports which button ended them. RunConfirmDialog
 * makes a ConfirmDialog on the stack, and exec blocks until done is called, either with the id of
 * a clicked button or with the closing id from reject. That id is the return value, so a caller
 * compares it with the ids of the same table.
 */
#include "ConfirmDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const ConfirmDialogLayout kBaseDungeonDialog = {
    "初期化", "初期化するデータを選んでください",
    {{kStarDungeon, "星の迷宮"}, {kMoonDungeon, "月の迷宮"}, {kSunDungeon, "太陽の迷宮"},
     {kAncientDungeon, "古代の迷宮"}, {kBaseDungeonCancel, "キャンセル"}},
    kBaseDungeonCancel};

const ConfirmDialogLayout kTrapWeightResetDialog = {
    "出やすさリセット", "出やすさをリセットします。よろしいですか？", {{1000, "OK"}, {1001, "キャンセル"}}, 1001};

const ConfirmDialogLayout kWeightResetDialog = {
    "出やすさリセット", "リセットする対象を選択してください",
    {{1002, "全種類"}, {1003, "選択中の種類のみ"}, {1004, "キャンセル"}}, 1004};

// Ids have meaning only within their own dialog: 1003 cancels here but picks the selected category
// alone in kWeightResetDialog.
const ConfirmDialogLayout kFloorResetDialog = {
    "リセット", "リセットする対象を選択してください",
    {{1004, "出現する敵"}, {1002, "出やすさ"}, {1006, "確率と配置数"}, {1003, "キャンセル"}}, 1003};

namespace {

class ConfirmDialog : public QDialog {
public:
    ConfirmDialog(QWidget* mainDialog, const ConfirmDialogLayout& shape) : QDialog(mainDialog), m_main(mainDialog)
    {
        setWindowTitle(QString::fromUtf8(shape.caption));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QString::fromUtf8(shape.text), this));
        auto* row = new QHBoxLayout;
        for (const ConfirmButton& button : shape.buttons) {
            auto* push = new QPushButton(QString::fromUtf8(button.text), this);
            push->setAutoDefault(true);
            push->setObjectName(QString::number(button.id));
            connect(push, &QPushButton::clicked, this, [this, id = button.id] { done(id); });
            row->addWidget(push);
            if (button.id == shape.closingId) {
                m_closingButton = push;
            }
        }
        layout->addLayout(row);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_closingId = shape.closingId;
    }

    // QDialog sends Escape and the window's close button here; its own version would return 0,
    // which is no button's id.
    void reject() override { done(m_closingId); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        CentreOverMain();
        if (m_closingButton != nullptr) {
            m_closingButton->setFocus();
        }
    }

private:
    // Works on frame rectangles, so title bars count: a dialog 300 wide over a main one at left
    // 100, width 900 goes to 100 + 600 / 2 = 400. Without a main dialog the position is left
    // alone.
    void CentreOverMain()
    {
        if (m_main == nullptr) {
            return;
        }
        const QRect main = m_main->frameGeometry();
        const QRect own = frameGeometry();
        move(main.left() + (main.width() - own.width()) / 2, main.top() + (main.height() - own.height()) / 2);
    }

    QWidget* m_main;
    QPushButton* m_closingButton = nullptr;
    int m_closingId = 0;
};

}  // namespace

int RunConfirmDialog(QWidget* mainDialog, const ConfirmDialogLayout& shape)
{
    ConfirmDialog dialog(mainDialog, shape);
    return dialog.exec();
}
