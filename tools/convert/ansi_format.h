// ANSI art: code page 437 bytes with SGR colours and cursor movement, as
// art packs and BBS terminals use it, with an optional SAUCE record.
#pragma once

#include <string>

#include "drawing.h"

struct SauceRecord {
    bool Present = false;
    int Width = 80;          // characters per line (TInfo1)
    int Lines = 0;           // TInfo2
    bool IceColors = false; // bit 7 is a bright background, not blink
    std::string Title;
};

// Finds the SAUCE record at the end of a file, if there is one.
SauceRecord ReadSauce(const Bytes& file);

// Reads ANSI art into pages of 24 rows. The text ends at Ctrl-Z (or the SAUCE
// record); everything is kept inside the pages whatever the bytes.
Pages ReadAnsi(const Bytes& file);

// Writes pages as ANSI art: one line per row, CR LF ends, trailing blanks
// cut, a full SGR wherever the colour changes. With sauce, a SAUCE record
// (80 columns) follows after Ctrl-Z.
Bytes WriteAnsi(const Pages& pages, bool sauce, const std::string& title = "");
