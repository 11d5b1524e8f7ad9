// What the GDI subset shares: one lock over FreeType and every object, and the live objects.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "platform/gdi.h"

struct PlatformFont {
    FT_Face face;  // null only for a stock font when no face could be found
    TEXTMETRICW metrics;
    int selections;  // DCs that have it selected
    bool stock;
};

struct PlatformDeviceContext {
    HWND window;
    PlatformFont* font;
};

namespace gdi {

// Every entry point holds this lock for its whole call.
std::unique_lock<std::mutex> Lock();

// The FreeType library (made on first use, kept for the life of the process); null when FreeType
// cannot start. Call with the lock held.
FT_Library FreeType();

bool IsLiveFont(const void* object);
bool IsLiveDeviceContext(const void* object);
void AddLiveFont(PlatformFont* font);
void RemoveLiveFont(PlatformFont* font);
void AddLiveDeviceContext(PlatformDeviceContext* dc);
void RemoveLiveDeviceContext(PlatformDeviceContext* dc);

// The font a new DC starts with; never null.
PlatformFont* StockFont();

}  // namespace gdi
