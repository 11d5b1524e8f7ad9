// The settings program's dialog resources: control ids, texts and the layout in dialog units.
#pragma once

#include <QRect>
#include <QWidget>

#include "common/dialog/DialogPage.h"

namespace res {

// The program's dialog units: the base units of the dialog's font, fractions of a pixel cut.
inline DialogUnits DialogUnitsOf(const QWidget& dialog)
{
    return DialogUnits::OfFont(dialog.font(), DialogUnits::Rounding::Down);
}

// Main dialog 101: 312 by 388 dialog units.
constexpr int kMainWidth = 312;
constexpr int kMainHeight = 388;
constexpr const char* kMainTitle = "リロ設定";
constexpr int IDC_DEFAULT = 1002;
constexpr int IDC_TAB = 1006;
constexpr int IDC_DECIDE = 1016;
constexpr int IDC_CANCEL = 1017;
constexpr QRect kTabRect{14, 14, 284, 338};
constexpr QRect kDefaultRect{14, 362, 60, 16};
constexpr QRect kDecideRect{176, 362, 58, 16};
constexpr QRect kCancelRect{240, 362, 58, 16};
constexpr const char* kDefaultText = "デフォルト";
constexpr const char* kDecideText = "決定";
constexpr const char* kCancelText = "キャンセル";
constexpr const char* kTabTexts[] = {"基本設定", "キーボード", "ジョイスティック"};

// The large and small icon (115 and 116), files of the game folder.
constexpr const char* kIconLarge = "icons/QuillmoorConfig-32.png";
constexpr const char* kIconSmall = "icons/QuillmoorConfig-16.png";

// Basic page 103.
constexpr int IDC_USE_KEYBOARD = 1009;
constexpr int IDC_USE_JOYSTICK = 1010;
constexpr int IDC_AP_BGM = 1011;
constexpr int IDC_AP_SOUND = 1012;
constexpr int IDC_WINDOW = 1014;
constexpr int IDC_BGM_VOLUME = 1015;
constexpr int IDC_SOUND_VOLUME = 1016;
inline const std::vector<ControlTemplate> kBasicCheckBoxes = {
    {ControlKind::CheckBox, IDC_USE_KEYBOARD, " キーボードを使用する", 20, 14, 240, 12},
    {ControlKind::CheckBox, IDC_USE_JOYSTICK, " ジョイスティックを使用する", 20, 30, 240, 12},
    {ControlKind::CheckBox, IDC_AP_BGM, " 非アクティブ時にBGMを演奏する", 20, 56, 240, 12},
    {ControlKind::CheckBox, IDC_AP_SOUND, " 非アクティブ時にSEを演奏する", 20, 72, 240, 12},
    {ControlKind::CheckBox, IDC_WINDOW, " ウィンドウモードで起動する", 20, 98, 240, 12},
};
constexpr const char* kBgmVolumeLabel = "BGM音量";
constexpr const char* kSoundVolumeLabel = "Sound音量";
constexpr QRect kBgmLabelRect{20, 128, 100, 10};
constexpr QRect kBgmTrackbarRect{16, 140, 200, 20};
constexpr QRect kSoundLabelRect{20, 170, 100, 10};
constexpr QRect kSoundTrackbarRect{16, 182, 200, 20};

// Keyboard page 104 and controller page 105: one row a slot.
constexpr int kKeyEditIds[] = {1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1000,
                               1003, 1005, 40022, 40024};
constexpr int kJoyEditIds[] = {1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1001};
constexpr const char* kDirectionLabels[] = {"↑", "↓", "←", "→"};
constexpr const char* kActionTexts[] = {
    "攻撃、決定", "ダッシュ、キャンセル", "メニュー表示", "向き変更", "斜め移動", "投げる",
    "罠を踏む", "足踏み", "ミニマップのみ表示", "ミニマップの非表示", "強制キー",
};
constexpr int kRowTop = 10;
constexpr int kRowPitch = 19;
constexpr int kDirectionGap = 6;  // the four direction rows stand a little apart
constexpr int kLabelLeft = 16;
constexpr int kLabelWidth = 40;
constexpr int kEditLeft = 58;
constexpr int kEditWidth = 72;
constexpr int kActionLeft = 140;
constexpr int kActionWidth = 136;
constexpr int kRowHeight = 13;

// Context menus 110 (keyboard page) and 111 (controller page).
constexpr int IDM_KEY_COPY = 40019;
constexpr int IDM_JOY_COPY = 40018;
constexpr int IDM_JOY_DECIDE = 40020;
constexpr int IDM_JOY_CANCEL = 40021;
constexpr const char* kCopyText = "コピー(Ctrl+C)";
constexpr const char* kJoyDecideText = "決定(Enter,Space)";
constexpr const char* kJoyCancelText = "キャンセル(Esc,BackSpace)";

}  // namespace res
