// A user configuration folder of its own: $XDG_CONFIG_HOME points at a fresh temporary folder for
// the object's lifetime, so that the programs' per-user records stay out of the real one.
#pragma once

#include <string>

class ConfigFolder {
public:
    ConfigFolder();
    ~ConfigFolder();
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;
    void MakeCurrent() const;

private:
    std::string m_folder;
    std::string m_previous;
    bool m_hadPrevious = false;
};
