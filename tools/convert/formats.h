// The formats the converter reads and writes, one row of a table each, and
// the conversion itself.
#pragma once

#include <optional>
#include <string>

#include "codec/ansi_format.h"
#include "drawing.h"

enum class Format { WildCat, PCBoard, Ansi, Utf8, Png };

struct ConvertOptions {
    bool Sauce = false;       // end ANSI output with a SAUCE record (one read from the input is kept anyway)
    std::string Title;        // the title of that record; empty keeps the input's
    bool TrueColor = false;  // utf8 output in 24-bit colour
    std::string FontPath;     // the console font for png output; empty for the default
    AnsiTarget Ansi;          // ansi output: its line ends, and UTF-8 for modern terminals
    bool Force = false;       // the output may be the input file itself
};

std::optional<Format> ParseFormat(const std::string& name);
// From a file's ending; "-" is utf8 when written.
std::optional<Format> FormatFromName(const std::string& path, bool forOutput);
std::string FormatName(Format format);
bool CanRead(Format format);
// The usage lines of the formats: name, endings and what each is.
std::string FormatUsage();

// The drawing held by the bytes of a file in a format that can be read;
// false with an error text when it holds more than kMostDrawingPages pages.
bool ReadDrawing(Format format, const Bytes& bytes, Drawing& drawing, std::string& error);
// The bytes of a file in a format; false with an error text when it cannot.
// notice tells of cells written otherwise than they were (empty when none).
bool WriteDrawing(Format format, const Drawing& drawing, const ConvertOptions& options, Bytes& out,
                  std::string& error, std::string& notice);

// What reading the drawing left out or changed, for the user (empty when
// nothing): columns cut beyond 80, characters read as '?'.
std::string ReadNotice(const Drawing& drawing);

// Reads the input, converts, writes the output whole (never a partial file).
// An output that is the input file itself (the same file, by any name) is
// refused unless options.Force.
bool Convert(const std::string& input, Format from, const std::string& output, Format to,
             const ConvertOptions& options, std::string& error, std::string& notice);
