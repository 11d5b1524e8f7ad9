/*
 * Reads the whole back buffer into a picture and leaves the comparison to MatchesGoldenPicture,
 * handing it the screenshot folder for its output.
 */
#include "support/GoldenScreen.h"

#include <filesystem>

#include "frame/ScreenConstants.h"
#include "support/BackBufferPixel.h"
#include "support/golden/GoldenPicture.h"

std::filesystem::path ScreenshotFolder()
{
    // Beside the game directory, not in it: /a/build gives /a/tests/screenshots.
    std::filesystem::path folder = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

testing::AssertionResult ScreenMatchesGolden(const std::string& golden)
{
    constexpr int kWidth = static_cast<int>(kScreenWidth);
    constexpr int kHeight = static_cast<int>(kScreenHeight);
    const Picture screen{kWidth, kHeight, ReadBackBuffer(0, 0, kWidth, kHeight)};
    return MatchesGoldenPicture(screen, golden, ScreenshotFolder().string());
}
