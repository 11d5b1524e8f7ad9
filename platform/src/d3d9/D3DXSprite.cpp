// The sprite object: the engine creates it on request and tells it about resets; nothing draws with it.
#include <new>

#include "platform/d3dx9.h"

namespace {

class CSprite final : public ID3DXSprite {
public:
    explicit CSprite(IDirect3DDevice9* device) : m_device(device) { m_device->AddRef(); }

    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override
    {
        ULONG left = --m_references;
        if (left == 0) {
            m_device->Release();
            delete this;
        }
        return left;
    }

    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    IDirect3DDevice9* m_device;
    ULONG m_references = 1;
};

}  // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite)
{
    if (pDevice == nullptr || ppSprite == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *ppSprite = new (std::nothrow) CSprite(pDevice);
    return *ppSprite != nullptr ? D3D_OK : E_OUTOFMEMORY;
}
