// The resources of one device that live in D3DPOOL_DEFAULT: a reset is refused while any is alive.
#pragma once

#include <cstddef>
#include <memory>
#include <set>

class CDeviceRegistry {
public:
    void Add(const void* resource) { m_defaultPool.insert(resource); }
    void Remove(const void* resource) { m_defaultPool.erase(resource); }
    std::size_t Count() const { return m_defaultPool.size(); }

private:
    std::set<const void*> m_defaultPool;
};

using DeviceRegistryPtr = std::shared_ptr<CDeviceRegistry>;
