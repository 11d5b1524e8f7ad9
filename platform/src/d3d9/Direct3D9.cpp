// The Direct3D object: the adapter's modes and formats, and device creation.
#include <new>

#include "Adapter.h"
#include "Device.h"

namespace {

// Answers queries about the one default adapter and hands device creation to CDevice9. The mode
// queries all read CurrentAdapter(), so a count from GetAdapterModeCount bounds the indices
// EnumAdapterModes accepts as long as the adapter's modes do not change in between.
// Direct3DCreate9 makes the object on the heap with one reference, and the last Release deletes
// it.
bool IsDisplayFormat(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5; }

bool IsDeviceType(D3DDEVTYPE type) { return type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF; }

class CDirect3D9 final : public IDirect3D9 {
public:
    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override
    {
        // Copied to a local because m_references can't be read once the object has deleted itself.
        ULONG left = --m_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override
    {
        if (Adapter != D3DADAPTER_DEFAULT) {
            return 0;
        }
        UINT count = 0;
        for (const D3DDISPLAYMODE& mode : CurrentAdapter().modes) {
            count += mode.Format == Format ? 1 : 0;
        }
        return count;
    }

    HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) override
    {
        if (Adapter != D3DADAPTER_DEFAULT || pMode == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        UINT index = 0;
        for (const D3DDISPLAYMODE& mode : CurrentAdapter().modes) {
            // The && advances index only on modes of the requested format, so Mode counts within
            // that format. With modes X8R8G8B8, R5G6B5, X8R8G8B8, asking for X8R8G8B8 mode 1 skips
            // the second and returns the third.
            if (mode.Format == Format && index++ == Mode) {
                *pMode = mode;
                return D3D_OK;
            }
        }
        // Reached when Mode is at or past the count for this format; *pMode is left untouched.
        return D3DERR_INVALIDCALL;
    }

    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override
    {
        if (Adapter != D3DADAPTER_DEFAULT || pMode == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *pMode = CurrentAdapter().desktop;
        return D3D_OK;
    }

    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                              D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override
    {
        if (Adapter != D3DADAPTER_DEFAULT || !IsDeviceType(DeviceType)) {
            return D3DERR_INVALIDCALL;
        }
        if (!IsDisplayFormat(AdapterFormat)) {
            return D3DERR_NOTAVAILABLE;
        }
        // Usage is compared whole, so depth formats pass only as surfaces and with no other usage
        // flag added.
        bool depth = Usage == D3DUSAGE_DEPTHSTENCIL && RType == D3DRTYPE_SURFACE && CSurface9::IsDepthFormat(CheckFormat);
        // Narrower than the display formats: R5G6B5 is accepted as AdapterFormat but not as a
        // colour CheckFormat.
        bool colour = (Usage == 0 || Usage == D3DUSAGE_RENDERTARGET) &&
                      (RType == D3DRTYPE_SURFACE || RType == D3DRTYPE_TEXTURE) &&
                      (CheckFormat == D3DFMT_A8R8G8B8 || CheckFormat == D3DFMT_X8R8G8B8);
        return (depth || colour) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override
    {
        // Cleared before any check, so the refusals below leave the caller with null rather than a
        // stale pointer.
        if (ppReturnedDeviceInterface != nullptr) {
            *ppReturnedDeviceInterface = nullptr;
        }
        DWORD processing = BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING);
        // Exactly one of the two flags must be set: both together (0x60) equal neither 0x20 nor
        // 0x40, and none gives 0. Other behaviour flags were masked off and have no effect here.
        bool oneProcessing =
            processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING || processing == D3DCREATE_HARDWARE_VERTEXPROCESSING;
        if (Adapter != D3DADAPTER_DEFAULT || !IsDeviceType(DeviceType) || !oneProcessing) {
            return D3DERR_INVALIDCALL;
        }
        // Asked only once the arguments have passed, so a call refused above never reaches it.
        if (ConsumeCreateDeviceFailure()) {
            return D3DERR_NOTAVAILABLE;
        }
        return CDevice9::Create(DeviceType, hFocusWindow, pPresentationParameters, ppReturnedDeviceInterface);
    }

private:
    ULONG m_references = 1;
};

}  // namespace

IDirect3D9* Direct3DCreate9(UINT SDKVersion)
{
    if (SDKVersion != D3D_SDK_VERSION) {
        return nullptr;
    }
    // The non-throwing new returns null when memory runs out, so callers need one null check for
    // this and for a version mismatch.
    return new (std::nothrow) CDirect3D9();
}
