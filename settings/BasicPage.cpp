#include "BasicPage.h"

#include <QCheckBox>
#include <QSlider>

#include "Resources.h"

namespace {

constexpr int kLowestVolume = 0;
constexpr int kHighestVolume = 10;

}  // namespace

BasicPage::BasicPage(ConfigSettings& settings, QWidget* parent) : DialogPage(parent), m_settings(settings)
{
    if (!m_settings.keyboard && !m_settings.joystick) {
        m_settings.keyboard = true;
    }
    for (const res::CheckBoxResource& box : res::kBasicCheckBoxes) {
        QCheckBox* control = AddCheckBox(box.id, box.text, box.rect);
        connect(control, &QCheckBox::clicked, this, [this, id = box.id]() { OnCheckBoxClicked(id); });
    }
    AddLabel(res::kBgmVolumeLabel, res::kBgmLabelRect);
    QSlider* bgm = AddTrackbar(res::IDC_BGM_VOLUME, kLowestVolume, kHighestVolume, res::kBgmTrackbarRect);
    AddLabel(res::kSoundVolumeLabel, res::kSoundLabelRect);
    QSlider* sound = AddTrackbar(res::IDC_SOUND_VOLUME, kLowestVolume, kHighestVolume, res::kSoundTrackbarRect);
    for (QSlider* trackbar : {bgm, sound}) {
        trackbar->setSingleStep(1);
        trackbar->setPageStep(1);
    }
    connect(bgm, &QSlider::valueChanged, this, [this](int position) { m_settings.bgmVol = position; });
    connect(sound, &QSlider::valueChanged, this, [this](int position) { m_settings.soundVol = position; });
}

void BasicPage::ShowSettings()
{
    CheckDlgButton(res::IDC_USE_KEYBOARD, m_settings.keyboard);
    CheckDlgButton(res::IDC_USE_JOYSTICK, m_settings.joystick);
    CheckDlgButton(res::IDC_AP_BGM, m_settings.apBgm);
    CheckDlgButton(res::IDC_AP_SOUND, m_settings.apSound);
    CheckDlgButton(res::IDC_WINDOW, m_settings.window);
    SetTrackbarPos(res::IDC_BGM_VOLUME, m_settings.bgmVol);
    SetTrackbarPos(res::IDC_SOUND_VOLUME, m_settings.soundVol);
}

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
    ShowSettings();
}
