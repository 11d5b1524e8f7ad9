#include "support/GoldenScreen.h"

#include <filesystem>

#include "frame/ScreenConstants.h"
#include "support/BackBufferPixel.h"
#include "support/golden/GoldenPicture.h"

testing::AssertionResult ScreenMatchesGolden(const std::string& golden)
{
    constexpr int kWidth = static_cast<int>(kScreenWidth);
    constexpr int kHeight = static_cast<int>(kScreenHeight);
    const Picture screen{kWidth, kHeight, ReadBackBuffer(0, 0, kWidth, kHeight)};
    const std::filesystem::path folder = std::filesystem::path(QUILL_GAME_DIR).parent_path() / "tests" / "screenshots";
    return MatchesGoldenPicture(screen, golden, folder.string());
}
