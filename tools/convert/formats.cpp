#include "formats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "codec/ansi_format.h"
#include "codec/screen_file_writer.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "png_render.h"
#include "terminal_preview.h"

namespace {

// Cells in 00 and FF are written in other colours (WritableColor): says how
// many, so that the user knows.
std::string KeepLooksOfCodeColors(Pages& pages) {
    size_t black = 0, white = 0;
    for (ScreenImage& page : pages)
        for (int row = 0; row < kPageRows; ++row)
            for (Cell& cell : page.Cells[row]) {
                black += cell.Attribute == 0x00;
                white += cell.Attribute == 0xFF;
                cell.Attribute = WritableColor(cell.Attribute);
            }
    std::string notice;
    if (black > 0) notice += std::to_string(black) + " cells in colour 00 (black on black) written in 80, which looks the same";
    if (white > 0) {
        if (!notice.empty()) notice += "; ";
        notice += std::to_string(white) + " cells in colour FF written in 7F (without the blink)";
    }
    return notice;
}

Bytes WriteCodes(const Drawing& drawing, ColorCodeStyle style, std::string& notice) {
    Pages pages = drawing.Images;
    notice = KeepLooksOfCodeColors(pages);
    std::vector<const ScreenImage*> images;
    for (const ScreenImage& page : pages) images.push_back(&page);
    Bytes bytes = EncodeScreenFile(images.data(), images.size(), ScreenRectangle{}, style);
    // The input's SAUCE record goes on, as for ANSI art.
    if (drawing.Sauce.Present)
        bytes += SauceTrailer(drawing.Sauce, bytes.size(), static_cast<int>(pages.size()) * kPageRows,
                              drawing.Sauce.IceColors,
                              style == ColorCodeStyle::PCBoard ? SauceFileKind::PCBoard : SauceFileKind::WildCat);
    return bytes;
}

bool WriteWildCat(const Drawing& drawing, const ConvertOptions&, Bytes& out, std::string&, std::string& notice) {
    out = WriteCodes(drawing, ColorCodeStyle::WildCat, notice);
    return true;
}
bool WritePCBoard(const Drawing& drawing, const ConvertOptions&, Bytes& out, std::string&, std::string& notice) {
    out = WriteCodes(drawing, ColorCodeStyle::PCBoard, notice);
    return true;
}

// The input's SAUCE record goes on; --sauce makes one for an input without
// (UTF-8 art goes without: a record says code page 437).
bool WriteAnsiArt(const Drawing& drawing, const ConvertOptions& options, Bytes& out, std::string&,
                  std::string& notice) {
    SauceRecord sauce = drawing.Sauce;
    if (!sauce.Present && options.Sauce) sauce = MakeSauce(options.Title);
    else if (sauce.Present && !options.Title.empty()) sauce = WithTitle(sauce, options.Title);
    std::vector<const ScreenImage*> images;
    for (const ScreenImage& page : drawing.Images) images.push_back(&page);
    out = WriteAnsi(images.data(), images.size(), ScreenRectangle{}, sauce.Present ? &sauce : nullptr,
                    drawing.IceColors, options.Ansi);
    if (sauce.Present && options.Ansi.Utf8) notice = "the SAUCE record is left out: UTF-8 art carries none";
    return true;
}

bool WriteUtf8(const Drawing& drawing, const ConvertOptions& options, Bytes& out, std::string&, std::string&) {
    out = WriteTerminalPreview(drawing.Images, options.TrueColor, drawing.IceColors);
    return true;
}

bool WritePng(const Drawing& drawing, const ConvertOptions& options, Bytes& out, std::string& error, std::string&) {
    const std::string fontPath = options.FontPath.empty() ? kDefaultFontPath : options.FontPath;
    const auto font = LoadConsoleFont(fontPath, error);
    if (!font) return false;
    out = RenderPng(drawing.Images, *font, drawing.IceColors, options.CellWidth);
    if (out.empty()) return error = "cannot make the picture", false;
    return true;
}

// The writer of each format.
bool WriteIn(Format format, const Drawing& drawing, const ConvertOptions& options, Bytes& out, std::string& error,
             std::string& notice) {
    switch (format) {
        case Format::WildCat: return WriteWildCat(drawing, options, out, error, notice);
        case Format::PCBoard: return WritePCBoard(drawing, options, out, error, notice);
        case Format::Ansi: return WriteAnsiArt(drawing, options, out, error, notice);
        case Format::Utf8: return WriteUtf8(drawing, options, out, error, notice);
        case Format::Png: return WritePng(drawing, options, out, error, notice);
    }
    return error = "no writer for " + FormatName(format), false;
}

// "1024 MiB" for the input limit.
std::string InputLimitText() { return std::to_string(kMaxConvertInputBytes / (1024 * 1024)) + " MiB"; }

bool ReadInput(const std::string& path, Bytes& bytes, std::string& error) {
    if (path == "-") {
        char block[65536];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) {
            bytes.append(block, got);
            if (bytes.size() > kMaxConvertInputBytes) return error = "standard input is larger than " + InputLimitText(), false;
        }
        if (std::ferror(stdin)) return error = "cannot read standard input", false;
        return true;
    }
    uint8_t* text = nullptr;
    size_t size = 0;
    switch (platform::ReadWholeFile(path, kMaxConvertInputBytes, text, size)) {
        case platform::ReadOutcome::Done: break;
        case platform::ReadOutcome::OpenFailed: return error = "cannot open " + path, false;
        case platform::ReadOutcome::TooLarge: return error = path + " is larger than " + InputLimitText(), false;
        case platform::ReadOutcome::NoBuffer: return error = "not enough memory to read " + path, false;
        case platform::ReadOutcome::ReadFailed: return error = "cannot read " + path, false;
    }
    bytes.assign(reinterpret_cast<const char*>(text), size);
    platform::FreeBuffer(text);
    return true;
}

bool WriteOutput(const std::string& path, const Bytes& bytes, std::string& error) {
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
            return error = "cannot write standard output", false;
        return true;
    }
    platform::OutputFile file;
    int failure = platform::OpenOutputFile(path, file);
    if (failure != 0) return error = "cannot write " + path + ": " + std::strerror(failure), false;
    failure = platform::WriteOutputFile(file, bytes.data(), bytes.size());
    if (failure != 0) return error = "cannot write " + path + ": " + std::strerror(failure), false;
    return true;
}

}  // namespace

std::optional<Format> FormatFromName(const std::string& path, bool forOutput, std::optional<Format> chosen) {
    if (path == "-" && !chosen) return forOutput ? std::optional<Format>(Format::Utf8) : std::nullopt;
    // The converter looks at the name alone: the input is read once its format is known.
    return DetectFormat(path, {}, chosen);
}

std::string FormatUsage() {
    std::string usage;
    for (const FormatEntry& entry : FormatTable()) {
        std::string line = std::string("  ") + entry.Names.front();
        line.resize(std::max<size_t>(line.size() + 1, 11), ' ');
        line += entry.Description;
        line += " (";
        for (size_t i = 0; i < entry.Endings.size(); ++i) line += (i > 0 ? ", " : "") + std::string(entry.Endings[i]);
        if (entry.Read == nullptr) line += "; written only";
        if (entry.Id == Format::Utf8) line += "; the default for -";
        line += ")";
        // Within 80 columns: a longer line goes on under its description.
        while (line.size() > 79) {
            const size_t cut = line.rfind(' ', 79);
            if (cut == std::string::npos || cut <= 11) break;
            usage += line.substr(0, cut) + "\n";
            line = std::string(11, ' ') + line.substr(cut + 1);
        }
        usage += line + "\n";
    }
    return usage;
}

bool WriteDrawing(Format format, const Drawing& drawing, const ConvertOptions& options, Bytes& out,
                  std::string& error, std::string& notice) {
    notice.clear();
    return WriteIn(format, drawing, options, out, error, notice);
}

std::string ReadNotice(const Drawing& drawing) {
    std::string notice;
    if (drawing.CutFrom > kScreenColumns)
        notice = "lines wider than 80 columns were cut: columns 81 to " + std::to_string(drawing.CutFrom) + " are left out";
    if (drawing.Unmapped > 0) {
        if (!notice.empty()) notice += "; ";
        notice += std::to_string(drawing.Unmapped) + (drawing.Unmapped == 1 ? " character" : " characters") +
                  " without a code page 437 form read as ?";
    }
    return notice;
}

bool Convert(const std::string& input, std::optional<Format> from, const std::string& output, Format to,
             const ConvertOptions& options, std::string& error, std::string& notice) {
    if (!options.Force && input != "-" && output != "-" && platform::IsSameFile(input, output))
        return error = output + " is the input file; give --force to write over it", false;
    Bytes bytes;
    if (!ReadInput(input, bytes, error)) return false;
    // The content decides the input's format, the name breaks a tie, --from stands.
    const std::optional<Format> format =
        DetectFormat(input == "-" ? std::string() : input,
                     {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, from);
    if (!format) return error = "cannot tell the format of " + input + "; name it with --from", false;
    Drawing drawing;
    if (!ReadDrawing(*format, bytes, drawing, error)) return false;
    bytes.clear();
    bytes.shrink_to_fit();
    Bytes out;
    std::string written;
    if (!WriteDrawing(to, drawing, options, out, error, written)) return false;
    notice = ReadNotice(drawing);
    if (!written.empty()) notice += (notice.empty() ? "" : "; ") + written;
    return WriteOutput(output, out, error);
}

bool WriteDrawingFile(const Drawing& drawing, const std::string& output, Format to, const ConvertOptions& options,
                      std::string& error, std::string& notice) {
    Bytes out;
    return WriteDrawing(to, drawing, options, out, error, notice) && WriteOutput(output, out, error);
}
