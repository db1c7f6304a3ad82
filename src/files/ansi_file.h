// ANSI art as the drawing: loaded onto the pages, saved from them, with the
// SAUCE record of the file kept from the load to the save.
#pragma once

#include "files/load_outcome.h"

class LoadProgress;

#include <cstddef>
#include <cstdint>

#include <string>

#include "codec/ansi_format.h"
#include "codec/screen_file_writer.h"  // ScreenRectangle
#include "platform/files.h"

// What ANSI art is saved for: set by each load (as the art loaded was
// written: UTF-8 or code page 437, CR LF after full rows or the wrap alone;
// a screen file's load sets the DOS form), changed by F2 at the save prompt.
extern AnsiTarget AnsiSaveTarget;

// The next of the four targets, in the order F2 gives them.
AnsiTarget NextAnsiTarget(const AnsiTarget& target);

// The target as the save prompt shows it, e.g. "F2 ANSI: DOS, Wrap".
std::string AnsiTargetLabel(const AnsiTarget& target);

// Replaces the drawing with the art: page 1 first, a further page for every
// 24 rows, blank in ClearColor where the art does not reach; bit 7 shows as
// the SAUCE record says (a bright background with iCE colours, else blink).
// Page 1 is current and shown afterwards. Returns how the load ended, after
// telling the user when the drawing holds only part of the art: columns
// beyond 80 were cut, characters of UTF-8 art had no code page 437 form, the
// art goes on beyond kMaxPages pages, or a page could not be had; NotLoaded,
// the drawing as it was, when the user gave it up.
LoadOutcome ReadAnsiText(const uint8_t* text, size_t size, LoadProgress* progress = nullptr);

// Writes the area of the current page, or every page when the area is the
// whole drawing, as ANSI art,
// after copying the display into the current page; the display, the current
// page and the cursor shape are as before afterwards. The file's SAUCE record
// goes back with the sizes brought up to date and the iCE flag as bit 7 now
// shows; a drawing without one gets none, unless bit 7 shows bright
// backgrounds, which only a record can say (UTF-8 art goes without one, as
// its record would say code page 437). Written for AnsiSaveTarget. Returns
// 0, or the errno value of the failed write.
int WriteAnsiFile(platform::OutputFile& file, const ScreenRectangle& area);
