// Runs the converter's ANSI art reader over any bytes: no read or write
// outside its buffers, a bounded number of pages, and it always ends.
#include <cstdint>
#include <cstdlib>

#include "ansi_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Pages pages = ReadAnsi(Bytes(reinterpret_cast<const char*>(data), size));
    if (pages.empty() || pages.size() > 2000) std::abort();
    return 0;
}
