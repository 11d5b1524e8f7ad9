/*
 * Builds the content entries, writes them to a pack file in a fresh temporary folder and opens
 * that file as pack 0 of an engine reader. The entries are shared by the whole process, while each
 * CContentPack has its own file and reader, which its destructor releases and deletes after use.
 */
#include "ContentPack.h"

#include "LibraryState.h"
#include "Vemo.h"
#include "packwriter/PackWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

const ContentEntries& BuiltContent()
{
    static ContentEntries entries;
    // Static like the entries, so a failed build is reported to every later caller, not just the
    // first.
    static std::string error;
    static std::once_flag built;
    std::call_once(built, [] { BuildContentEntries(ContentTablesFolder(), entries, error); });
    EXPECT_EQ(error, "");
    return entries;
}

CContentPack::CContentPack()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-content-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "no temporary folder";
        return;
    }
    m_path = pattern + "/Pack.dat";
    const ContentEntries& entries = BuiltContent();
    CPackWriter writer;
    // An entry's number is its position in the pack, so gaps are filled with empty entries: keys
    // 0, 1 and 4 give five entries, with 2 and 3 empty.
    const int count = entries.empty() ? 0 : entries.rbegin()->first + 1;
    for (int number = 0; number < count; ++number) {
        const auto found = entries.find(number);
        if (found == entries.end()) {
            writer.Add({}, PackScrambleMode::Whole);
        } else {
            writer.Add(found->second.bytes, found->second.partial ? PackScrambleMode::Partial : PackScrambleMode::Whole);
        }
    }
    EXPECT_TRUE(writer.Write(m_path));
    m_pack = CreateFilePack();
    EXPECT_TRUE(m_pack->Initialize(1));
    EXPECT_TRUE(m_pack->OpenPack(m_path.c_str(), 0));
}

CContentPack::~CContentPack()
{
    if (m_pack != nullptr) {
        m_pack->Release();
    }
    g_library = LibraryState{};
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(m_path).parent_path(), ignored);
}
