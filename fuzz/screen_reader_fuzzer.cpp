// Runs the screen-file reader over any bytes, in both colour-code styles:
// no read or write outside its buffers (the sanitizers watch), every page
// filled only in rows 0-23, and the reading always ends. The format
// detection looks at the same bytes and always names a format for a
// name that tells one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "codec/format_registry.h"
#include "codec/screen_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read past the text is caught.
    std::vector<uint8_t> text(data, data + size);
    if (!DetectFormat("screen.bbs", {text.data(), text.size()}, std::nullopt)) std::abort();
    (void)DetectFormat("README", {text.data(), text.size()}, std::nullopt);
    for (ColorCodeStyle style : {ColorCodeStyle::WildCat, ColorCodeStyle::PCBoard}) {
        const std::vector<ScreenImage> pages = DecodeScreenText(text.data(), text.size(), 0x07, 1000, style);
        if (pages.empty() || pages.size() > 1000) std::abort();
        // Row 24 is never written: it keeps the blank it started with.
        for (const ScreenImage& page : pages)
            for (const Cell& cell : page.Cells[24])
                if (cell.Character != ' ' || cell.Attribute != 0x07) std::abort();
        // Every byte read is a code, a line end or a character: a text of n
        // bytes cannot fill more than n + 1 pages.
        if (pages.size() > size + 1) std::abort();
    }
    return 0;
}
