// The game's screen compared with its golden picture (see support/golden/GoldenPicture.h).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The folder beside the build where the screenshot tests leave their pictures for a person to look
// at; made when it does not exist yet.
std::filesystem::path ScreenshotFolder();

// Compares the back buffer as the last frame left it with tests/golden/<golden>; what differs is
// written beside the screenshot tests' pictures.
testing::AssertionResult ScreenMatchesGolden(const std::string& golden);
