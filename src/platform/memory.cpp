#include "platform/memory.h"

#include <cstdlib>

namespace platform {

std::function<bool(size_t)> AllocationFailureHook;

void* AllocateBuffer(size_t bytes) {
    if (AllocationFailureHook && AllocationFailureHook(bytes)) return nullptr;
    return std::calloc(1, bytes == 0 ? 1 : bytes);
}

void FreeBuffer(void* block) { std::free(block); }

}  // namespace platform
