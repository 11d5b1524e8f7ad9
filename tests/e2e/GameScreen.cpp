#include "GameScreen.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: the sanitiser build on a busy machine draws slowly.
constexpr auto kAnswerLimit = 60s;
constexpr auto kPoll = 5ms;
constexpr int kStillShots = 3;

// The game numbers its screenshots from the first free number: each is removed once read, so
// every screenshot comes under this name.
const fs::path kShotPath = "ScreenShot/ScreenShot000.png";

// A PNG file ends with its IEND chunk (the chunk's name, then its check sum): until then the game
// is still writing it.
bool IsWhole(const std::string& png)
{
    return png.size() >= 12 && png.compare(png.size() - 8, 4, "IEND") == 0;
}

}  // namespace

std::optional<std::string> GameScreen::Take(std::chrono::milliseconds limit) const
{
    std::error_code error;
    fs::remove(kShotPath, error);
    if (!m_display.Tap("F2")) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && !m_game.HasEnded()) {
        if (fs::exists(kShotPath, error)) {
            const std::string png = ReadText(kShotPath);
            if (IsWhole(png)) {
                fs::remove(kShotPath, error);
                m_lastShot = png;
                return png;
            }
        }
        std::this_thread::sleep_for(kPoll);
    }
    return std::nullopt;
}

std::optional<std::string> GameScreen::WaitUntilStill() const
{
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    std::string last = m_lastShot.value_or(std::string());
    int same = m_lastShot ? 1 : 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::string> shot = Take();
        if (!shot) {
            return std::nullopt;
        }
        same = *shot == last ? same + 1 : 1;
        last = *shot;
        if (same == kStillShots) {
            return last;
        }
    }
    return std::nullopt;
}

bool GameScreen::Press(const std::vector<std::string>& keys) const
{
    for (const std::string& key : keys) {
        if (!PressOne(key)) {
            return false;
        }
    }
    return true;
}

bool GameScreen::PressOne(const std::string& key) const
{
    const std::optional<std::string> still = WaitUntilStill();
    if (!still || !m_display.KeyDown(key)) {
        return false;
    }
    // The answer shows in a frame that saw the key down; one more screenshot, and the key was down
    // across a second frame too.
    const bool taken = WaitForChangeFrom(*still) && (Take().has_value() || m_game.HasEnded());
    return m_display.KeyUp(key) && taken;
}

bool GameScreen::WaitForChangeFrom(const std::string& before) const
{
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::string> shot = Take();
        if (!shot) {
            return m_game.HasEnded();
        }
        if (*shot != before) {
            return true;
        }
    }
    return false;
}

bool GameScreen::IsBlack(const std::string& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return std::all_of(pixels.begin(), pixels.end(), [](unsigned char value) { return value == 0; });
}
