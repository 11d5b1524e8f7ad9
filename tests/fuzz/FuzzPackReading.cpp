/*
 * The pack object is made once and kept for later calls; each call opens the given file as pack 0,
 * loads each entry twice and frees every buffer it gets before the next load.
 */
#include "FuzzPackReading.h"

#include "PackDirectory.h"
#include "Vemo.h"

void ReadEveryPackEntry(const std::string& path)
{
    static Vemo::CFilePack* const pack = CreateFilePack();
    if (pack == nullptr || !pack->Initialize(1) || !pack->OpenPack(path.c_str(), 0)) {
        return;
    }
    const int entries = static_cast<int>(PackEntryCount(0));
    for (int entry = 0; entry < entries; ++entry) {
        for (const bool partial : {false, true}) {
            int size = 0;
            if (void* data = pack->LoadData(0, entry, &size, partial, nullptr); data != nullptr) {
                pack->FreeData(data);
            }
        }
    }
}
