// Runs a test inside a fresh temporary folder (see TemporaryFolder).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"

// Keeps the folder in an optional, so that it is made in SetUp and destroyed in TearDown instead
// of living as long as the fixture. A derived fixture that overrides either must call it, and
// Folder may be used only between the two.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.emplace();
        ASSERT_TRUE(m_folder->Created());
    }

    void TearDown() override { m_folder.reset(); }

    static std::string ReadFile(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static void WriteFile(const std::string& path, const std::string& content)
    {
        std::ofstream file(path, std::ios::binary);
        file << content;
    }

    const std::filesystem::path& Folder() const { return m_folder->Path(); }

private:
    std::optional<TemporaryFolder> m_folder;
};
