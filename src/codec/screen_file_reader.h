// The screen file reader, free of the display and the page list: bytes in,
// page images out. It survives any bytes: every store lands in rows 0-23 of
// the page it is given, and every step moves on through the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/types.h"
#include "codec/colour_code.h"
#include "codec/sauce_record.h"

// Where the reading stands; carried from one page to the next.
struct ScreenTextReader {
    const uint8_t* Text = nullptr;
    size_t Size = 0;            // bytes of text; everything beyond reads as zero
    size_t Position = 0;        // the next byte to read
    uint8_t CurrentColor = 0x0F;
    uint8_t SavedColor = 0x0F;  // kept by code 00, brought back by code FF
    uint8_t LineEnd = '\r';      // CR, or LF in a file that holds no CR at all
    bool Ended = false;
    ColorCodeStyle Style = ColorCodeStyle::WildCat;  // how colour codes are written
    SauceRecord Sauce;          // the record the file ends in, if any; not part of the text
};

// Starts reading a text of size bytes. A SAUCE record at its end (with its
// comment block and the Ctrl-Z before it) is read into the reader's Sauce
// and is not text; a Ctrl-Z ends the text, as DOS meant it, and so does a
// zero byte, and its end.
void StartScreenText(ScreenTextReader& reader, const uint8_t* text, size_t size,
                     ColorCodeStyle style = ColorCodeStyle::WildCat);

// Reads the next page's worth of text into rows 0-23 of the image, from row 0,
// column 0; cells the text does not reach are left as they are. Returns true
// when text remains after the line end of row 23, for a further page (colour
// codes alone after it are no text: they make no page).
bool ReadScreenPage(ScreenTextReader& reader, ScreenImage& image);

// The whole text as pages, each first blanked to spaces in clearColor; at
// most maxPages of them (at least one). The file's SAUCE record goes into
// `sauce` when one is given.
std::vector<ScreenImage> DecodeScreenText(const uint8_t* text, size_t size, uint8_t clearColor, size_t maxPages,
                                          ColorCodeStyle style = ColorCodeStyle::WildCat,
                                          SauceRecord* sauce = nullptr);
