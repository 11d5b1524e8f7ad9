// The content entries built from the source tables, written as a data pack in a temporary folder
// and opened with the engine's pack reader, as the game opens its pack. Built once per program.
#pragma once

#include "content/ContentEntries.h"
#include "vemo/CFilePack.h"

#include <string>

// The entries as the builder made them; fails the test when the tables do not build.
const ContentEntries& BuiltContent();

// An engine pack reader with the content entries as pack 0, released with the fixture.
class CContentPack {
public:
    CContentPack();
    ~CContentPack();
    CContentPack(const CContentPack&) = delete;
    CContentPack& operator=(const CContentPack&) = delete;

    Vemo::CFilePack* Pack() const { return m_pack; }
    const std::string& Path() const { return m_path; }

private:
    Vemo::CFilePack* m_pack = nullptr;
    std::string m_path;
};
