// Screen files and the drawing: the writer walks the pages into an open
// output file, the reader turns a file's text into the drawing's pages.
#pragma once

#include "files/load_outcome.h"

class LoadProgress;

#include <cstddef>
#include <cstdint>

#include "codec/colour_code.h"
#include "codec/sauce_record.h"
#include "codec/screen_file_writer.h"
#include "platform/files.h"

// Writes the area of the current page, or every page when the area is the
// whole drawing (rows 0-23, columns 0-79), with colour codes of the style
// into the file, and the SAUCE record kept from the load after them,
// and puts it in place, after copying the display into the current page. The
// file is made a piece at a time as it is written (never whole in memory).
// The display, the current page and the cursor shape are as before
// afterwards. Returns 0, ENOMEM when memory for a piece cannot be had
// (nothing is written then), or the errno value of the step that failed.
int WriteScreenFile(platform::OutputFile& file, const ScreenRectangle& area,
                    ColorCodeStyle style = ColorCodeStyle::WildCat);

// The SAUCE record kept from the load (Editor.FileSauce), Present false when
// the file had none.
SauceRecord KeptSauce();

// Replaces the drawing with the pages the text holds: page 1 first, a further
// page after each 24 lines while text remains, each blank in ClearColor where
// the text does not reach; at most kMaxPages of them (text beyond them is not
// read, and the user is told so). A SAUCE record at the text's end is kept
// in Editor.FileSauce, never drawn. Page 1 is current and shown afterwards.
// When a page cannot be had the pages read so far stay, and the user is
// told. Returns how the load ended; NotLoaded, with the drawing as it was,
// when the user gave it up through the progress.
LoadOutcome ReadScreenText(const uint8_t* text, size_t size, ColorCodeStyle style = ColorCodeStyle::WildCat,
                           LoadProgress* progress = nullptr);
