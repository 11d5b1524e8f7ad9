#include "FuzzDevice.h"

#include "Vemo.h"

namespace {

// Kept for the whole process: the device lives as long as the graphic object.
Vemo::CGraphic* g_graphic = nullptr;

}  // namespace

IDirect3DDevice9* FuzzDevice()
{
    static IDirect3DDevice9* const device = [] {
        IDirect3DDevice9* made = nullptr;
        g_graphic = CreateGraphic();
        if (g_graphic != nullptr && SUCCEEDED(g_graphic->Initialize(1, 640, 480, true, 0, false))) {
            g_graphic->GetDevice(&made, nullptr);
        }
        return made;
    }();
    return device;
}
