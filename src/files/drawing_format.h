// The formats a drawing is loaded from and saved to: WildCat screen files,
// PCBoard screen files and ANSI art, told apart by the name's ending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/load_outcome.h"
#include "files/load_progress.h"
#include "platform/files.h"

enum class DrawingFormat {
    WildCat,  // @XY@ colour codes: any name but the two below
    PCBoard,  // @Xhl colour codes: a name ending in .pcb
    Ansi,     // ANSI art: a name ending in .ans
};

// The format a name's ending stands for, in either case.
DrawingFormat FormatOfName(const std::string& name);

// The format a file is read in: its name's, except that where a WildCat file
// is expected, one that ends in a SAUCE record or holds ESC [ is ANSI art.
DrawingFormat FormatOfFile(const std::string& name, const uint8_t* text, size_t size);

// Replaces the drawing with the file's text read in its format (and sets how
// bit 7 shows: as the file's SAUCE record says for ANSI art, blink for
// screen files). Returns how the load ended; the user has been told when the
// drawing does not hold the whole file.
LoadOutcome ReadDrawingText(DrawingFormat format, const uint8_t* text, size_t size, LoadProgress* progress = nullptr);

// Writes the SaveRectangle in the format of the name into the open file.
// Returns 0, or the errno value of the first write that failed.
int WriteDrawingFile(platform::OutputFile& file, const std::string& name);
