// Every work buffer and page the program allocates goes through here, so that
// a test can make any allocation fail and reach the fallback it leads to.
#pragma once

#include <cstddef>
#include <functional>
#include <new>

namespace platform {

// When set, called with the size of each allocation; returning true makes
// that allocation fail. Tests set it; the program leaves it empty.
extern std::function<bool(size_t bytes)> AllocationFailureHook;

// Returns a new zero-filled block of the given size, or nullptr when memory
// cannot be had (or the hook says so).
void* AllocateBuffer(size_t bytes);
void FreeBuffer(void* block);

// Typed forms: an array of count value-initialised T, or nullptr.
template <typename T>
T* Allocate(size_t count = 1) {
    void* block = AllocateBuffer(sizeof(T) * count);
    if (block == nullptr) return nullptr;
    T* items = static_cast<T*>(block);
    for (size_t i = 0; i < count; ++i) new (&items[i]) T();
    return items;
}

template <typename T>
void Release(T* items, size_t count = 1) {
    if (items == nullptr) return;
    for (size_t i = 0; i < count; ++i) items[i].~T();
    FreeBuffer(items);
}

}  // namespace platform
