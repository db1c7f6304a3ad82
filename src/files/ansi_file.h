// ANSI art as the drawing: loaded onto the pages, saved from them, with the
// SAUCE record of the file kept from the load to the save.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/screen_file_writer.h"  // ScreenRectangle
#include "platform/files.h"

// Replaces the drawing with the art: page 1 first, a further page for every
// 24 rows, blank in ClearColor where the art does not reach; bit 7 shows as
// the SAUCE record says (a bright background with iCE colours, else blink).
// Page 1 is current and shown afterwards. Returns false, after telling the
// user, when the drawing holds only part of the art: columns beyond 80 were
// cut ("Lines Wider Than 80 Columns Were Cut"), or a page could not be had.
bool ReadAnsiText(const uint8_t* text, size_t size);

// Writes the area of the current page, or every page when the area is the
// whole drawing, as ANSI art,
// after copying the display into the current page; the display, the current
// page and the cursor shape are as before afterwards. The file's SAUCE record
// goes back with the sizes brought up to date and the iCE flag as bit 7 now
// shows; a drawing without one gets none, unless bit 7 shows bright
// backgrounds, which only a record can say. Returns 0, or the errno value of
// the failed write.
int WriteAnsiFile(platform::OutputFile& file, const ScreenRectangle& area);
