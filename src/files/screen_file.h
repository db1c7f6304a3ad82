// Screen files and the drawing: the writer walks the pages into an open
// output file, the reader turns a file's text into the drawing's pages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/colour_code.h"
#include "codec/screen_file_writer.h"
#include "platform/files.h"

// Writes the area of the current page, or every page when the area is the
// whole drawing (rows 0-23, columns 0-79), with colour
// codes of the style into the file
// and puts it in place, after copying the display into the current page. The
// whole file is built in memory first and written in large pieces. The
// display, the current page and the cursor shape are as before afterwards.
// Returns 0, ENOMEM when memory for the file's bytes runs out (nothing is
// written then), or the errno value of the step that failed.
int WriteScreenFile(platform::OutputFile& file, const ScreenRectangle& area,
                    ColorCodeStyle style = ColorCodeStyle::WildCat);

// Replaces the drawing with the pages the text holds: page 1 first, a further
// page after each 24 lines while text remains, each blank in ClearColor where
// the text does not reach; at most kMaxPages of them (text beyond them is not
// read, and the user is told as when memory runs out). Page 1 is current and shown afterwards. When a page
// cannot be had the pages read so far stay, and the user is told; then it
// returns false (the drawing holds only part of the file).
bool ReadScreenText(const uint8_t* text, size_t size, ColorCodeStyle style = ColorCodeStyle::WildCat);
