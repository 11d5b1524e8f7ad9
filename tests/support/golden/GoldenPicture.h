// Golden pictures: each screen a player meets, as a person once checked it, kept as a PNG under
// tests/golden/<area>/ and compared with what a test draws now, so that a window drawn over another,
// a missing text or a moved frame fails.
//
// QUILL_REGENERATE_FIXTURES=1 rewrites the golden pictures from what the tests draw instead of
// comparing them; look at every picture that changed before committing it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A picture as rows of 0xRRGGBB words; the top byte is ignored.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Compares the picture with tests/golden/<golden> (e.g. "title/title-menu.png"). On a mismatch it
// writes <name>.actual.png and <name>.diff.png (the differing pixels red over the golden, dimmed)
// into outputFolder and fails with their path and the count of differing pixels.
testing::AssertionResult MatchesGoldenPicture(const Picture& picture, const std::string& golden,
                                              const std::string& outputFolder);
