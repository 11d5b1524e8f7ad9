// Large objects are allocated once, zero-filled, then constructed; null when memory runs out.
#pragma once

#include <cstring>
#include <new>

template <class T>
T* CreateZeroFilled()
{
    void* memory = ::operator new(sizeof(T), std::nothrow);
    if (memory == nullptr) {
        return nullptr;
    }
    std::memset(memory, 0, sizeof(T));
    try {
        return new (memory) T();
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
}

// Destroys an object made by CreateZeroFilled; null is ignored.
template <class T>
void DestroyZeroFilled(T* object)
{
    if (object != nullptr) {
        object->~T();
        ::operator delete(object);
    }
}
