// The formats of drawings, one row each: the one list the editor and
// tessela-convert share, with the one detection of a file's format and the
// readers of the formats that can be read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codec/drawing.h"

enum class Format { WildCat, PCBoard, Ansi, Utf8, Png };

struct FormatEntry {
    Format Id;
    std::vector<const char*> Names;    // for --from and --to, in lower case; the first is the one shown
    std::vector<const char*> Endings;  // of file names, in lower case
    const char* Description;
    // Reads a file's bytes into a drawing; false with an error text when it
    // holds more than kMaxPages pages. None: the format is written only.
    bool (*Read)(const Bytes& bytes, Drawing& drawing, std::string& error);
    bool InEditor;  // the editor loads and saves drawings in it
};

// Every format, in the order the converter's usage lists them.
std::span<const FormatEntry> FormatTable();
const FormatEntry& EntryOfFormat(Format format);

// The format of a name given with --from or --to, in either case.
std::optional<Format> ParseFormat(const std::string& name);
std::string FormatName(Format format);
bool CanRead(Format format);

// The format of a file. `chosen`, when given, is the user's choice and
// stands. Otherwise the content decides, where `bytes` (the file's, when it
// is being read; empty when it is about to be written) tell: ANSI escapes
// (ESC [) make ANSI art, more PCBoard @Xhh codes than WildCat @hh@ codes a
// PCBoard screen and the other way round a WildCat one (the text before a
// SAUCE record and Ctrl-Z counts), then a SAUCE record's own data type
// (ANSi, PCBoard), and a PNG signature a picture. Where the bytes tell
// nothing the name's ending (in either case) breaks the tie; a file being
// read whose ending names the terminal preview (.txt), which is written
// only, is read as a WildCat screen. None when nothing tells.
std::optional<Format> DetectFormat(const std::string& name, std::span<const uint8_t> bytes,
                                   std::optional<Format> chosen);

// The drawing held by the bytes of a file in a format that can be read;
// false with an error text when the format is written only or the bytes
// hold more than kMaxPages pages.
bool ReadDrawing(Format format, const Bytes& bytes, Drawing& drawing, std::string& error);
