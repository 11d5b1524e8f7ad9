// A fresh temporary folder made the current folder for the object's lifetime, since the programs'
// paths are relative to the current folder; the previous folder is restored and the temporary one
// removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TemporaryFolder {
public:
    explicit TemporaryFolder(const char* prefix = "quill-test") : m_previous(std::filesystem::current_path())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_folder = pattern;
            std::filesystem::current_path(m_folder);
        }
    }
    ~TemporaryFolder()
    {
        std::filesystem::current_path(m_previous);
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool Created() const { return !m_folder.empty(); }
    const std::filesystem::path& Path() const { return m_folder; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};
