#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

std::function<bool(size_t)> AllocationFailureHook;

void* AllocateBuffer(size_t bytes) {
    if (AllocationFailureHook && AllocationFailureHook(bytes)) return nullptr;
    return std::calloc(1, bytes == 0 ? 1 : bytes);
}

void FreeBuffer(void* block) { std::free(block); }

void ReleaseFront(void* block, size_t bytes) {
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    // Only pages wholly inside the block's front: the allocator's own bytes
    // before and after it are never touched.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

}  // namespace platform
