/*
 * Builds the basic settings page and keeps its controls and the caller's ConfigSettings in step.
 * The settings hold the real state: a click flips a flag there, and ShowSettings then redraws the
 * controls from it, while the sliders write their volumes directly. The settings are held by
 * reference and must outlive the page. The constructor does not call ShowSettings itself.
 */
#include "BasicPage.h"

#include <QSlider>

#include "Resources.h"

namespace {

constexpr int kLowestVolume = 0;
constexpr int kHighestVolume = 10;

}  // namespace

// The parent must not be null: it is dereferenced to work out the dialog units.
BasicPage::BasicPage(ConfigSettings& settings, QWidget* parent)
    : DialogPage(res::DialogUnitsOf(*parent), parent), m_settings(settings)
{
    if (!m_settings.keyboard && !m_settings.joystick) {
        m_settings.keyboard = true;
    }
    CreateControls(res::kBasicCheckBoxes);
    AddLabel(QString::fromUtf8(res::kBgmVolumeLabel), res::kBgmLabelRect);
    QSlider* bgm = AddTrackbar(res::IDC_BGM_VOLUME, kLowestVolume, kHighestVolume, res::kBgmTrackbarRect);
    AddLabel(QString::fromUtf8(res::kSoundVolumeLabel), res::kSoundLabelRect);
    QSlider* sound = AddTrackbar(res::IDC_SOUND_VOLUME, kLowestVolume, kHighestVolume, res::kSoundTrackbarRect);
    for (QSlider* trackbar : {bgm, sound}) {
        trackbar->setSingleStep(1);
        // Qt's default page step of 10 would cross the whole volume range at once.
        trackbar->setPageStep(1);
    }
    connect(bgm, &QSlider::valueChanged, this, [this](int position) { m_settings.bgmVol = position; });
    connect(sound, &QSlider::valueChanged, this, [this](int position) { m_settings.soundVol = position; });
}

void BasicPage::ShowSettings()
{
    SetChecked(res::IDC_USE_KEYBOARD, m_settings.keyboard);
    SetChecked(res::IDC_USE_JOYSTICK, m_settings.joystick);
    SetChecked(res::IDC_AP_BGM, m_settings.apBgm);
    SetChecked(res::IDC_AP_SOUND, m_settings.apSound);
    SetChecked(res::IDC_WINDOW, m_settings.window);
    SetTrackbarPosition(res::IDC_BGM_VOLUME, m_settings.bgmVol);
    SetTrackbarPosition(res::IDC_SOUND_VOLUME, m_settings.soundVol);
}

void BasicPage::OnCommand(int id, ControlNotification notification)
{
    if (notification == ControlNotification::Clicked) {
        OnCheckBoxClicked(id);
    }
}

// Keyboard and joystick are never both switched off here. With only the keyboard on, clicking it
// turns it off and the joystick on; clicking the joystick then turns the keyboard back on.
void BasicPage::OnCheckBoxClicked(int id)
{
    switch (id) {
    case res::IDC_USE_KEYBOARD:
        m_settings.keyboard = !m_settings.keyboard;
        // At least one device stays on.
        m_settings.joystick = m_settings.joystick || !m_settings.keyboard;
        break;
    case res::IDC_USE_JOYSTICK:
        m_settings.joystick = !m_settings.joystick;
        m_settings.keyboard = m_settings.keyboard || !m_settings.joystick;
        break;
    case res::IDC_AP_BGM:
        m_settings.apBgm = !m_settings.apBgm;
        break;
    case res::IDC_AP_SOUND:
        m_settings.apSound = !m_settings.apSound;
        break;
    case res::IDC_WINDOW:
        m_settings.window = !m_settings.window;
        break;
    default:
        break;
    }
    // The other device's box may have changed too, so the whole page is refreshed and not just the
    // clicked box.
    ShowSettings();
}
