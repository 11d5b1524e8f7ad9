#include <cstring>

#include "DataParts.h"
#include "common/EffectFiles.h"

namespace {

std::vector<std::uint8_t> TextBytes(const char* text)
{
    return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

}  // namespace

bool AddEffectFiles(CEntryRegistry& registry)
{
    // The effect files are read whole, not partially scrambled.
    return registry.AddEntry(kFrozenTintEffectEntry, TextBytes(kFrozenTintEffectFile), false) &&
           registry.AddEntry(kSplashRevealEffectEntry, TextBytes(kSplashRevealEffectFile), false);
}
