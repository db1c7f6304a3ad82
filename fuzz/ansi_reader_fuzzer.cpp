// Runs the ANSI art reader over any bytes: no read or write outside its
// buffers, never more pages than allowed (each one asked for once, in order
// or earlier), and it always ends.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codec/ansi_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kMostPages = 50;
    std::vector<ScreenImage> pages;
    const AnsiPageSource pageAt = [&](size_t index) -> ScreenImage* {
        if (index >= kMostPages) std::abort();
        while (pages.size() <= index) pages.emplace_back();
        return &pages[index];
    };
    const AnsiReadResult result = ReadAnsi(data, size, kMostPages, pageAt);
    if (result.Pages == 0 || result.Pages != pages.size()) std::abort();
    if (result.Pages > kMostPages || (result.TooLong && result.NoPage)) std::abort();
    return 0;
}
