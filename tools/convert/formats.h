// The formats the converter reads and writes, and the conversion itself.
#pragma once

#include <optional>
#include <string>

#include "drawing.h"

enum class Format { WildCat, PCBoard, Ansi, Utf8, Png };

struct ConvertOptions {
    bool Sauce = false;       // end ANSI output with a SAUCE record
    std::string Title;        // its title
    bool TrueColor = false;  // utf8 output in 24-bit colour
    std::string FontPath;     // the console font for png output; empty for the default
};

std::optional<Format> ParseFormat(const std::string& name);
// From a file's ending; "-" is utf8 when written.
std::optional<Format> FormatFromName(const std::string& path, bool forOutput);
std::string FormatName(Format format);
bool CanRead(Format format);

// Pages from the bytes of a file in a format that can be read.
Pages ReadPages(Format format, const Bytes& bytes);
// The bytes of a file in a format; false with an error text when it cannot.
bool WritePages(Format format, const Pages& pages, const ConvertOptions& options, Bytes& out, std::string& error);

// Reads the input, converts, writes the output whole (never a partial file).
bool Convert(const std::string& input, Format from, const std::string& output, Format to,
             const ConvertOptions& options, std::string& error);
