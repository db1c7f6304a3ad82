// The formats the editor loads a drawing from and saves it to: WildCat
// screen files, PCBoard screen files and ANSI art. Which format a file is in
// is the codec's one detection (codec/format_registry.h); a file it names no
// editor format for is a WildCat screen file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "codec/format_registry.h"
#include "codec/screen_file_writer.h"  // ScreenRectangle
#include "files/load_outcome.h"
#include "files/load_progress.h"
#include "platform/files.h"

// The format the editor reads a file in (bytes: the file's) or writes it in
// (no bytes): one of the formats the registry marks InEditor.
// A format `chosen` by the user (F2 in the load picker) stands.
Format EditorFormatOf(const std::string& name, std::span<const uint8_t> bytes,
                      std::optional<Format> chosen = std::nullopt);

// Replaces the drawing with the file's text read in its format (and sets how
// bit 7 shows: as the file's SAUCE record says for ANSI art, blink for
// screen files). Returns how the load ended; the user has been told when the
// drawing does not hold the whole file.
LoadOutcome ReadDrawingText(Format format, const uint8_t* text, size_t size, LoadProgress* progress = nullptr);

// Writes the area (the whole drawing: every page) in the format of the name
// into the open file.
// Returns 0, or the errno value of the first write that failed.
int WriteDrawingFile(platform::OutputFile& file, const std::string& name, const ScreenRectangle& area);
