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
// The first `bytes` of a block from AllocateBuffer will not be read again:
// the whole memory pages among them go back to the system, and read as
// zeros if they are read after all. The block stays the caller's.
void ReleaseFront(void* block, size_t bytes);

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

// A work buffer of count T owned by the scope that asked for it: released
// when that scope ends, on every way out (a run of the headless backend that
// stops inside a command included). Empty when the memory could not be had.
template <typename T>
class WorkBuffer {
public:
    WorkBuffer() = default;
    explicit WorkBuffer(size_t count) : items_(Allocate<T>(count)), count_(items_ != nullptr ? count : 0) {}
    ~WorkBuffer() { Release(items_, count_); }
    WorkBuffer(WorkBuffer&& other) noexcept : items_(other.items_), count_(other.count_) {
        other.items_ = nullptr;
        other.count_ = 0;
    }
    WorkBuffer& operator=(WorkBuffer&& other) noexcept {
        if (this != &other) {
            Release(items_, count_);
            items_ = other.items_;
            count_ = other.count_;
            other.items_ = nullptr;
            other.count_ = 0;
        }
        return *this;
    }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;

    T* Items() const { return items_; }
    size_t Count() const { return count_; }
    bool Empty() const { return items_ == nullptr; }

private:
    T* items_ = nullptr;  // count_ items, or none
    size_t count_ = 0;
};

}  // namespace platform
