#pragma once

#include "vemo/CFilePack.h"

// The data pack reader. The directory it fills is library-wide (PackDirectory), so the object
// itself holds nothing.
class CFilePackDerived final : public Vemo::CFilePack {
public:
    bool Initialize(unsigned packCount) override;
    bool OpenPack(const char* path, int pack) override;
    bool LoadTexture(IDirect3DTexture9** texture, int pack, int entry) override;
    void ReleaseTexture(IDirect3DTexture9* texture) override;
    void* LoadData(int pack, int entry, int* byteSize, bool partial, void* previous) override;
    void FreeData(void* buffer) override;
    void Release() override;
};
