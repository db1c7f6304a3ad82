// The PNG encoder of the pictures: an indexed image of four bits a pixel
// (sixteen colours at most), drawn band by band (a band is a page of the
// drawing), each band compressed as it is drawn, several bands at once on
// several threads. The file is the same whatever the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "codec/drawing.h"

struct IndexedPicture {
    uint32_t Width = 0;       // pixels a row
    uint32_t BandRows = 0;    // pixel rows a band
    size_t Bands = 0;         // bands, top to bottom
    uint32_t Palette[16] = {};  // 0xRRGGBB of each index
    // Draws a band's rows into `rows`: BandRows rows of RowBytes(Width)
    // bytes, two pixels a byte, the left one in the high nibble. Called from
    // several threads at once, each with its own buffer.
    std::function<void(size_t band, uint8_t* rows)> DrawBand;
};

// The bytes of one row of the picture (without PNG's filter byte).
constexpr size_t RowBytes(uint32_t width) { return (static_cast<size_t>(width) + 1) / 2; }

// The most rows a PNG may have (2^31 - 1).
constexpr uint64_t kMostPngRows = 0x7FFFFFFF;

// The PNG file; empty when the picture has no pixels or more rows than a PNG
// may have, or when memory runs out.
Bytes EncodeIndexedPng(const IndexedPicture& picture);
