#include "SettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "BasicPage.h"
#include "JoyButtonEvent.h"
#include "JoyPage.h"
#include "KeyPage.h"
#include "Resources.h"

namespace {

constexpr int kRetryIntervalMs = 1000;
constexpr int kFrameWatchIntervalMs = 20;
constexpr int kFrameWatchTicks = 250;  // five seconds

void AddMenuItem(QMenu& menu, int id, const char* text)
{
    menu.addAction(QString::fromUtf8(text))->setData(id);
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const char* file : {res::kIconLarge, res::kIconSmall}) {
        if (QFile::exists(QString::fromUtf8(file))) {
            icon.addFile(QString::fromUtf8(file));
        }
    }
    return icon;
}

// The poll reports a press to whichever control has the focus.
void SendButtonToFocus(int button)
{
    if (QWidget* focus = QApplication::focusWidget()) {
        JoyButtonEvent event(button);
        QCoreApplication::sendEvent(focus, &event);
    }
}

}  // namespace

SettingsDialog::SettingsDialog(ConfigSettings& settings)
    : m_settings(settings), m_hook(*this), m_poller(&SendButtonToFocus)
{
    qApp->installEventFilter(&m_hook);
    setWindowTitle(QString::fromUtf8(res::kMainTitle));
    setWindowIcon(ProgramIcon());
    AddMenuItem(m_keyMenu, res::IDM_KEY_COPY, res::kCopyText);
    AddMenuItem(m_joyMenu, res::IDM_JOY_DECIDE, res::kJoyDecideText);
    AddMenuItem(m_joyMenu, res::IDM_JOY_CANCEL, res::kJoyCancelText);
    AddMenuItem(m_joyMenu, res::IDM_JOY_COPY, res::kCopyText);

    connect(&m_retryTimer, &QTimer::timeout, this, [this]() {
        if (!IsPolling()) {
            InitJoystick();
        }
    });
    connect(&m_pollTimer, &QTimer::timeout, this, &SettingsDialog::PollJoystick);
    connect(&m_frameWatch, &QTimer::timeout, this, &SettingsDialog::CentreOnceFramed);
    InitJoystick();
    m_retryTimer.start(kRetryIntervalMs);

    const QRect client = res::DialogUnitsOf(*this).ToPixels(QRect(0, 0, res::kMainWidth, res::kMainHeight));
    setFixedSize(client.size());
    CentreOnScreen();

    m_tabs = new QTabWidget(this);
    m_tabs->setGeometry(res::DialogUnitsOf(*this).ToPixels(res::kTabRect));
    m_basic = new BasicPage(m_settings, m_tabs);
    m_keys = new KeyPage(m_settings, m_keyMenu, m_tabs);
    m_joy = new JoyPage(m_settings, m_joyMenu, m_tabs);
    m_tabs->addTab(m_basic, QString::fromUtf8(res::kTabTexts[kBasicTab]));
    m_tabs->addTab(m_keys, QString::fromUtf8(res::kTabTexts[kKeyboardTab]));
    m_tabs->addTab(m_joy, QString::fromUtf8(res::kTabTexts[kJoystickTab]));
    connect(m_tabs, &QTabWidget::currentChanged, this, &SettingsDialog::OnTabChanged);

    PlaceButton(res::IDC_DECIDE, res::kDecideText, res::kDecideRect);
    PlaceButton(res::IDC_CANCEL, res::kCancelText, res::kCancelRect);
    PlaceButton(res::IDC_DEFAULT, res::kDefaultText, res::kDefaultRect);

    ShowBasicPage();
    m_basic->Control(BasicPage::kFirstControl)->setFocus();
}

SettingsDialog::~SettingsDialog()
{
    m_retryTimer.stop();
    m_pollTimer.stop();
    qApp->removeEventFilter(&m_hook);
}

void SettingsDialog::ShowBasicPage()
{
    m_basic->ShowSettings();
    m_keys->ShowKeyBindings();
    m_joy->ShowJoyBindings();
}

void SettingsDialog::EndSettingsDialogs(int result)
{
    done(result);
}

bool SettingsDialog::IsKeyboardPageSelected() const
{
    return m_tabs->currentIndex() == kKeyboardTab;
}

void SettingsDialog::MoveFocus(bool next)
{
    focusNextPrevChild(next);
}

void SettingsDialog::InitJoystick()
{
    int intervalMs = 0;
    if (m_poller.InitJoystick(&intervalMs)) {
        m_pollTimer.start(intervalMs);
    }
}

void SettingsDialog::PollJoystick()
{
    if (!m_poller.PollJoystick()) {
        // The controller is gone: the retry timer looks for one again.
        m_pollTimer.stop();
    }
}

void SettingsDialog::reject()
{
    EndSettingsDialogs(res::IDC_CANCEL);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc are the binding fields' keys: they never close the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SettingsDialog::SetDefaults()
{
    SetDefaultConfig(m_settings);
    m_keys->ResetKeyBindings();
    m_joy->Bindings().ResetJoyBindings();
    ShowBasicPage();
}

void SettingsDialog::OnTabChanged(int index)
{
    // A click on a tab takes the focus into its page; the keyboard leaves it where it is.
    if ((QApplication::mouseButtons() & Qt::LeftButton) == 0) {
        return;
    }
    static constexpr int kFirstControls[] = {BasicPage::kFirstControl, KeyPage::kFirstControl, JoyPage::kFirstControl};
    static_cast<DialogPage*>(m_tabs->widget(index))->PostFocus(kFirstControls[index]);
}

void SettingsDialog::PlaceButton(int id, const char* text, const QRect& units)
{
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setGeometry(res::DialogUnitsOf(*this).ToPixels(units));
    m_buttons.insert(id, button);
    connect(button, &QPushButton::clicked, this, [this, id]() {
        if (id == res::IDC_DEFAULT) {
            SetDefaults();
        } else {
            EndSettingsDialogs(id);
        }
    });
}

// The window's outer rectangle, frame and caption included, is centred: a window's position is
// that of its frame, and the frame is known once the window exists.
void SettingsDialog::CentreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        winId();
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size();
        m_centredOuterSize = outer;
        move(area.x() + area.width() / 2 - outer.width() / 2, area.y() + area.height() / 2 - outer.height() / 2);
    }
}

// A window manager may frame the window only once it shows, and says so by no event: the frame's
// size is watched for a while, and the window centred again by its outer size once it changes.
void SettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_frameWatchTicks = 0;
    m_frameWatch.start(kFrameWatchIntervalMs);
}

void SettingsDialog::CentreOnceFramed()
{
    if (frameGeometry().size() != m_centredOuterSize) {
        m_frameWatch.stop();
        CentreOnScreen();
    } else if (++m_frameWatchTicks >= kFrameWatchTicks) {
        m_frameWatch.stop();
    }
}
