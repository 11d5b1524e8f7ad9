/*
 * Makes the temporary folder, remembers the previous XDG_CONFIG_HOME and restores it, or unsets
 * it, before deleting the folder.
 */
#include "support/ConfigFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

ConfigFolder::ConfigFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-config-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) != nullptr) {
        m_folder = pattern;
    }
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) {
        m_previous = previous;
        m_hadPrevious = true;
    }
    MakeCurrent();
}

ConfigFolder::~ConfigFolder()
{
    if (m_hadPrevious) {
        setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ConfigFolder::MakeCurrent() const
{
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
}
