// The converter's side of the formats: writing a drawing in each format
// (with the converter's options), the formats of the files named on its
// command line, and the conversion itself. The list of formats, their
// detection and their readers are the codec's (codec/format_registry.h).
#pragma once

#include <optional>
#include <string>

#include "codec/ansi_format.h"
#include "codec/drawing.h"
#include "codec/format_registry.h"

struct ConvertOptions {
    bool Sauce = false;       // end ANSI output with a SAUCE record (one read from the input is kept anyway)
    std::string Title;        // the title of that record; empty keeps the input's
    bool TrueColor = false;  // utf8 output in 24-bit colour
    std::string FontPath;     // the console font for png output; empty for the default
    AnsiTarget Ansi;          // ansi output: its line ends, and UTF-8 for modern terminals
    bool Force = false;       // the output may be the input file itself
    int CellWidth = 8;        // png output: dots a cell, 8, or 9 as a VGA's 720x400 text mode
};

// The format of a file named on the command line: the one chosen with
// --from or --to, else the file's ending; "-" (standard output) is utf8 when
// written and has no format of its own when read.
std::optional<Format> FormatFromName(const std::string& path, bool forOutput,
                                     std::optional<Format> chosen = std::nullopt);
// The usage lines of the formats: name, endings and what each is.
std::string FormatUsage();

// The bytes of a file in a format; false with an error text when it cannot.
// notice tells of cells written otherwise than they were (empty when none).
bool WriteDrawing(Format format, const Drawing& drawing, const ConvertOptions& options, Bytes& out,
                  std::string& error, std::string& notice);

// What reading the drawing left out or changed, for the user (empty when
// nothing): columns cut beyond 80, characters read as '?'.
std::string ReadNotice(const Drawing& drawing);

// Reads the input, converts, writes the output whole (never a partial file).
// The input's format is `from` when given, else what DetectFormat makes of
// its bytes and name.
// An output that is the input file itself (the same file, by any name) is
// refused unless options.Force.
bool Convert(const std::string& input, std::optional<Format> from, const std::string& output, Format to,
             const ConvertOptions& options, std::string& error, std::string& notice);

// Writes a drawing to a file (or "-", standard output) whole, in a format.
bool WriteDrawingFile(const Drawing& drawing, const std::string& output, Format to, const ConvertOptions& options,
                      std::string& error, std::string& notice);
