/*
 * Deletes a resource once it has no public references, no bindings and no device ownership; each
 * release changes one of these and then runs the shared test.
 */
#include "ResourceLifetime.h"

ULONG CResourceLifetime::ReleasePublicReference()
{
    if (m_publicReferences == 0) {
        return 0;
    }
    // The count is copied first because the next call may delete this object.
    ULONG left = --m_publicReferences;
    EndWhenUnused();
    return left;
}

void CResourceLifetime::ReleaseBinding()
{
    if (m_bindings > 0) {
        --m_bindings;
        EndWhenUnused();
    }
}

void CResourceLifetime::EndWhenUnused()
{
    if (m_publicReferences == 0 && m_bindings == 0 && !m_ownedByDevice) {
        delete this;
    }
}

void CResourceLifetime::ReleaseFromDevice()
{
    m_ownedByDevice = false;
    EndWhenUnused();
}
