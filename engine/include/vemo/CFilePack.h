#pragma once

#include "platform/d3d9_fwd.h"
#include "platform/types.h"

namespace Vemo {

// The read-only data pack: entries addressed by pack and entry number.
class CFilePack {
public:
    virtual bool Initialize(unsigned packCount) = 0;
    virtual bool OpenPack(const char* path, int pack) = 0;
    virtual bool LoadTexture(IDirect3DTexture9** texture, int pack, int entry) = 0;
    virtual void ReleaseTexture(IDirect3DTexture9* texture) = 0;
    virtual void* LoadData(int pack, int entry, int* byteSize, bool partial, void* previous) = 0;
    virtual void FreeData(void* buffer) = 0;
    virtual void Release() = 0;

protected:
    ~CFilePack() = default;
};

}  // namespace Vemo
