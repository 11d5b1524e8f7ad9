#include "FuzzDevice.h"

#include "Vemo.h"

IDirect3DDevice9* FuzzDevice()
{
    static IDirect3DDevice9* const device = [] {
        IDirect3DDevice9* made = nullptr;
        Vemo::CGraphic* graphic = CreateGraphic();
        if (graphic != nullptr && SUCCEEDED(graphic->Initialize(1, 640, 480, true, 0, false))) {
            graphic->GetDevice(&made, nullptr);
        }
        return made;
    }();
    return device;
}
