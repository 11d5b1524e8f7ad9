/*
 * Holds the state behind the GDI calls: the mutex, the FreeType library and the sets of live
 * handles. Handles are looked up by address, so a stale one can be rejected without dereferencing
 * it.
 */
#include "GdiState.h"

#include <unordered_set>

#include "Fonts.h"

namespace gdi {
namespace {

// Not recursive: helpers called with the lock held must not call Lock again.
std::mutex g_mutex;
FT_Library g_freeType = nullptr;
std::unordered_set<const void*> g_fonts;
std::unordered_set<const void*> g_deviceContexts;

}  // namespace

std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(g_mutex); }

FT_Library FreeType()
{
    if (g_freeType == nullptr && FT_Init_FreeType(&g_freeType) != 0) {
        // Staying null lets the next call try again.
        g_freeType = nullptr;
    }
    return g_freeType;
}

bool IsLiveFont(const void* object) { return object != nullptr && g_fonts.count(object) != 0; }
bool IsLiveDeviceContext(const void* object) { return object != nullptr && g_deviceContexts.count(object) != 0; }
void AddLiveFont(PlatformFont* font) { g_fonts.insert(font); }
void RemoveLiveFont(PlatformFont* font) { g_fonts.erase(font); }
void AddLiveDeviceContext(PlatformDeviceContext* dc) { g_deviceContexts.insert(dc); }
void RemoveLiveDeviceContext(PlatformDeviceContext* dc) { g_deviceContexts.erase(dc); }

PlatformFont* StockFont()
{
    static PlatformFont* stock = [] {
        PlatformFont* font = MakeFont(0, u"");
        if (font == nullptr) {
            // A zeroed font stands in when no face is found, so device contexts still have a font
            // to count selections on.
            font = new PlatformFont{};
        }
        font->stock = true;
        AddLiveFont(font);
        return font;
    }();
    return stock;
}

}  // namespace gdi
