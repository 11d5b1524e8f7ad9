/*
 * Runs the editor's main dialog: the tab pages, the file buttons, the window position and the way
 * out. InitEditorDialog has to follow construction; it places the window, makes the pages, loads a
 * dungeon and only then sets m_initialised, on which the exit question and the automatic save
 * depend. SetModified records changes but ignores them while a RefreshGuard is alive. Closing the
 * window goes through closeEvent to EndEditorDialog, which writes the automatic save that the next
 * start reads.
 */
#include "EditorDialog.h"

#include "BasicTab.h"
#include "EditorMessages.h"
#include "EnemyTab.h"
#include "FloorTab.h"
#include "ItemSetTab.h"
#include "ShopSetTab.h"
#include "TrapSetTab.h"
#include "common/PackEntries.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace {

// In the order in which CreatePages fills m_pages, since one index serves for both the tab and the
// page.
const char* const kTabTexts[kEditorPageCount] = {"基本", "敵", "階層", "道具", "店", "罠"};

struct ButtonTemplate {
    int id;
    const char* text;
    int x, y, width, height;  // dialog units
};

const ButtonTemplate kButtons[] = {
    {kInitButton, "初期化", 7, 414, 60, 16},
    {kOpenButton, "ファイル読み込み", 72, 414, 80, 16},
    {kSaveOverButton, "上書き保存", 157, 414, 70, 16},
    {kSaveAsButton, "名前をつけて保存", 232, 414, 80, 16},
    {kExitButton, "終了", 548, 414, 60, 16},
};

constexpr int kDialogWidth = 615;  // dialog units
constexpr int kDialogHeight = 436;
constexpr int kSizes[] = {16, 32, 48, 256};

const QString kAutoSavePath = QStringLiteral("SaveData/RMEAutoSave.rilomap");

}  // namespace

CEditorDialog::CEditorDialog(EditorState& state) : m_state(state)
{
    setWindowTitle(QStringLiteral("リロマップエディタ"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFixedSize(kEditorDialogUnits.ToPixels(QRect(0, 0, kDialogWidth, kDialogHeight)).size());
    CreateControls();
}

CEditorDialog::~CEditorDialog()
{
    SaveEditorConfig();
}

void CEditorDialog::CreateControls()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setGeometry(kEditorDialogUnits.ToPixels(QRect(7, 7, 601, 400)));
    for (const ButtonTemplate& button : kButtons) {
        auto* push = new QPushButton(QString::fromUtf8(button.text), this);
        push->setGeometry(kEditorDialogUnits.ToPixels(QRect(button.x, button.y, button.width, button.height)));
        // Otherwise Enter typed in a page's field could click one of these buttons.
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, [this, id = button.id] { OnCommand(id); });
        m_buttons.emplace_back(button.id, push);
    }
}

QPushButton* CEditorDialog::Button(int id) const
{
    for (const auto& [buttonId, button] : m_buttons) {
        if (buttonId == id) {
            return button;
        }
    }
    return nullptr;
}

void CEditorDialog::InitEditorDialog()
{
    SetIcons();
    PlaceDialog();
    CreatePages();
    // The path is relative, so loading is tried only once the program folder is current. If either
    // step fails, a built-in dungeon is used instead.
    if (!MakeProgramFolderCurrent() || !LoadDungeonFile(kAutoSavePath)) {
        LoadBuiltInDungeon(kFirstDungeonEntry);
    }
    m_tabs->setCurrentIndex(0);
    m_shownPage = 0;
    // Connected only now, so that adding the tabs and choosing the first one do not run
    // OnTabChange; m_shownPage is set by hand instead.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CEditorDialog::OnTabChange);
    m_initialised = true;
}

void CEditorDialog::SetIcons()
{
    QIcon icon;
    for (int size : kSizes) {
        icon.addFile(QDir(m_state.programFolder).filePath(QStringLiteral("icons/RiloMapEditor-%1.png").arg(size)));
    }
    setWindowIcon(icon);
}

void CEditorDialog::PlaceDialog()
{
    winId();  // the window frame is known once the window exists, on some window systems only once shown
    m_centred = !LoadEditorConfig();
    MoveToPlace();
}

// The dialog's outer rectangle, frame and caption included, is what is centred, clamped to the work
// area and moved: a window's position is that of its frame.
void CEditorDialog::MoveToPlace()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen != nullptr ? screen->availableGeometry() : QRect();
    const QSize outer = frameGeometry().size();
    if (m_centred) {
        m_left = work.left() + work.width() / 2 - outer.width() / 2;
        m_top = work.top() + work.height() / 2 - outer.height() / 2;
    }
    // QRect::right() is left + width - 1, so the edges are computed here. The right and bottom
    // tests run last and win over the others: on a work area from 0 to 1920, left 1200 with outer
    // width 900 becomes 1920 - 900 = 1020.
    const int workRight = work.left() + work.width();
    const int workBottom = work.top() + work.height();
    m_left = m_left < work.left() ? work.left() : m_left;
    m_left = m_left + outer.width() > workRight ? workRight - outer.width() : m_left;
    m_top = m_top < work.top() ? work.top() : m_top;
    m_top = m_top + outer.height() > workBottom ? workBottom - outer.height() : m_top;
    m_placedOuterSize = outer;
    // A move event can arrive while move is still running; the flag keeps moveEvent from storing
    // the position or placing the dialog again.
    m_placing = true;
    move(m_left, m_top);
    m_placing = false;
}

void CEditorDialog::CreatePages()
{
    m_pages[0] = new CBasicTab(*this);
    m_pages[1] = new CEnemyTab(*this);
    m_pages[2] = new CFloorTab(*this);
    m_pages[3] = new CItemSetTab(*this);
    m_pages[4] = new CShopSetTab(*this);
    m_pages[5] = new CTrapSetTab(*this);
    for (int i = 0; i < kEditorPageCount; ++i) {
        m_tabs->addTab(m_pages[i], QString::fromUtf8(kTabTexts[i]));
    }
    // A loop of its own, so that every entry of m_pages is set and has its tab before the first
    // SetUp runs.
    for (EditorPage* page : m_pages) {
        page->SetUp();
    }
}

void CEditorDialog::OnTabChange(int index)
{
    m_shownPage = index;
    EditorPage* page = m_pages[index];
    page->setFocus();
    // Refreshing writes into the controls, and edits report changes made by the program too; the
    // guard keeps these from marking the dungeon as modified.
    const RefreshGuard guard(*this);
    page->RefreshPage();
}

void CEditorDialog::OnCommand(int id)
{
    switch (id) {
    case kInitButton:
        InitFromBuiltInDungeon();
        break;
    case kOpenButton:
        OpenDungeonFile();
        break;
    case kSaveOverButton:
        SaveDungeonFileOver();
        break;
    case kSaveAsButton:
        SaveDungeonFileAs();
        break;
    case kExitButton:
        close();
        break;
    default:
        break;
    }
}

RefreshGuard::RefreshGuard(CEditorDialog& dialog) : m_dialog(dialog)
{
    m_dialog.SetRefreshing(true, &m_token);
}

RefreshGuard::~RefreshGuard()
{
    m_dialog.SetRefreshing(false, &m_token);
}

void CEditorDialog::SetModified()
{
    if (!m_refreshing) {
        m_modified = true;
    }
}

// The token records whether this guard was the one that switched refreshing on. With two nested
// guards the outer gets true and the inner false, so the end of the inner one leaves refreshing on
// until the outer one ends.
void CEditorDialog::SetRefreshing(bool begin, bool* token)
{
    if (begin) {
        *token = !m_refreshing;
        m_refreshing = true;
    } else if (*token) {
        m_refreshing = false;
    }
}

bool CEditorDialog::ConfirmExit()
{
    if (!m_modified || !m_initialised) {
        return true;
    }
    return AskOkCancel(this, QStringLiteral("データが更新されていますが、終了しますか？"), QStringLiteral("終了"));
}

void CEditorDialog::closeEvent(QCloseEvent* event)
{
    // Refused in every case: the dialog is ended by done in EndEditorDialog, which carries the
    // result, and a cancelled question simply leaves it open.
    event->ignore();
    if (ConfirmExit()) {
        EndEditorDialog(kExitButton);
    }
}

void CEditorDialog::EndEditorDialog(int result)
{
    // Written whether or not there are unsaved changes, so the next start brings them back. A
    // dialog that never finished starting writes nothing and leaves the earlier automatic save in
    // place.
    if (m_initialised && EnsureSaveFolders(false)) {
        SaveDungeonFile(kAutoSavePath, false);
    }
    done(result);
}

void CEditorDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Only the user's moves are remembered; the window system reports them as spontaneous.
    if (!event->spontaneous() || m_placing) {
        return;
    }
    // A window manager that frames the dialog only once it shows reports the frame with a move:
    // the dialog is placed again by its outer size, rather than where the frame happened to land.
    if (frameGeometry().size() != m_placedOuterSize) {
        MoveToPlace();
        return;
    }
    StoreEditorWindowPosition();
}

void CEditorDialog::StoreEditorWindowPosition()
{
    // While the dialog is hidden, minimised or maximised, the last normal position is kept for the
    // next start.
    if (isVisible() && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) == 0) {
        m_left = frameGeometry().left();
        m_top = frameGeometry().top();
        // From here on MoveToPlace clamps the stored position instead of centring.
        m_centred = false;
    }
}

bool CEditorDialog::MakeProgramFolderCurrent() const
{
    return QDir::setCurrent(m_state.programFolder);
}
