// The game's screen compared with its golden picture (see support/golden/GoldenPicture.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

// Compares the back buffer as the last frame left it with tests/golden/<golden>; what differs is
// written beside the screenshot tests' pictures.
testing::AssertionResult ScreenMatchesGolden(const std::string& golden);
