// ANSI art: code page 437 bytes with SGR colours and cursor movement, as art
// packs and BBS terminals use it, with an optional SAUCE record. The editor
// and the converter read and write it with these two functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "shared/types.h"
#include "codec/screen_file_writer.h"
#include "codec/sauce_record.h"

// Rows of art make pages of this many rows, as in a screen file.
constexpr int kAnsiPageRows = 24;

// Gives the reader page `index` (from 0), making it, and any page before it,
// blank when it does not exist yet; nullptr when it cannot be had.
using AnsiPageSource = std::function<ScreenImage*(size_t index)>;

// What a read found besides the cells.
struct AnsiReadResult {
    SauceRecord Sauce;     // the file's record, Present false when it had none
    size_t Pages = 0;      // pages the art fills (at least 1 when PageAvailable)
    bool Cut = false;      // something visible stood beyond column 80 and was left out
    int Widest = 0;        // the last column (from 1) that held something visible, cut or not
    bool Utf8 = false;     // the bytes were read as UTF-8 text, not as code page 437
    size_t Unmapped = 0;   // UTF-8 characters the PC set lacks, each drawn as '?'
    bool FullRowsEndCrLf = false;  // a row that filled all 80 columns was followed by CR LF
    bool TooLong = false;  // the art goes on beyond maxPages pages; the rest was not read
    bool NoPage = false;   // a page could not be had; the pages so far hold what was read
};

// Reads ANSI art into pages of 24 rows of 80 columns. The text ends at Ctrl-Z
// or at the SAUCE record; a file without any CR takes LF as a line end. A
// file without a SAUCE record whose bytes are UTF-8 with characters beyond
// ASCII is read as Unicode, each character drawn as its code page 437 code.
// Whatever the bytes, every store lands in rows 0-23 of a page and nothing of
// an escape sequence or a terminal string lands on one.
AnsiReadResult ReadAnsi(const uint8_t* bytes, size_t size, size_t maxPages, const AnsiPageSource& pageAt);

// Where a row of art ends. Wrap: a row that fills all 80 columns ends by the
// viewer's wrap alone, as 80-column DOS terminals and BBS callers expect.
// CrLf: every row ends with CR LF, so the cursor is never left at column 81;
// right in a terminal of any width or wrap.
enum class AnsiLineEnds { Wrap, CrLf };

// What the art is written for.
struct AnsiTarget {
    AnsiLineEnds LineEnds = AnsiLineEnds::Wrap;
    bool Utf8 = false;  // characters as UTF-8 and the bright colour codes, for modern terminals
};

// Writes the rectangle of each page as ANSI art (every page of the drawing
// when the rectangle is the whole drawing): ESC [ 0 m, the rows with an SGR
// wherever the colour changes, trailing blanks cut, CR LF after each row (but
// one that fills all 80 columns, with Wrap line ends: the wrap already ends
// it); on the last page the blank rows at its end are left out, all but its
// first. ESC [ 0 m ends the art; then the SAUCE record when one is given,
// brought up to date (not for UTF-8 art: a record says code page 437).
// With iCE colours a space on a bright background is not blank.
std::string WriteAnsi(const ScreenImage* const* pages, size_t pageCount, const ScreenRectangle& rectangle,
                      const SauceRecord* sauce, bool iceColors, const AnsiTarget& target = {});
