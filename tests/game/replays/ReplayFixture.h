// A game object with a small recording of two floors made by hand, for the tests of the replay's
// records, file and screens that need no played run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "headless/HeadlessGame.h"
#include "support/TemporaryFolder.h"

class ReplayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills the recording: floors 1 and 2 with a few commands and one item each, two reseeds.
    static void FillRecording();
    // The file image of the recording.
    static std::vector<unsigned char> FileImage();

    std::unique_ptr<TemporaryFolder> folder;
    std::unique_ptr<HeadlessGame> game;
};
