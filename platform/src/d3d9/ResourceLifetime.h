// How long a resource of the software device lives: while the caller holds references (AddRef and
// Release) or the device has it bound (render target, depth surface, texture stage).
#pragma once

#include "platform/types.h"

class CResourceLifetime {
public:
    virtual ~CResourceLifetime() = default;

    ULONG AddPublicReference() { return ++m_publicReferences; }
    ULONG ReleasePublicReference();
    void AddBinding() { ++m_bindings; }
    void ReleaseBinding();
    ULONG PublicReferences() const { return m_publicReferences; }
    // The device lets go of a surface it owns: it ends now, or with the caller's last reference.
    void ReleaseFromDevice();

protected:
    // The swap chain's own surfaces belong to the device and are never destroyed by their count.
    void MarkOwnedByDevice()
    {
        m_ownedByDevice = true;
        m_publicReferences = 0;
    }

private:
    void EndWhenUnused();

    ULONG m_publicReferences = 1;
    ULONG m_bindings = 0;
    bool m_ownedByDevice = false;
};
