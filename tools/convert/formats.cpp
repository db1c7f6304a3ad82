#include "formats.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ansi_format.h"
#include "files/screen_file_reader.h"
#include "files/screen_file_writer.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "png_render.h"
#include "terminal_preview.h"

namespace {

constexpr size_t kInputCap = 64 * 1024 * 1024;  // the largest input read
constexpr size_t kMaxPages = 100000;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

Pages ReadScreenFileText(const Bytes& bytes, ColourCodeStyle style) {
    return DecodeScreenText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0x07, kMaxPages, style);
}

Bytes WriteScreenFileText(const Pages& pages, ColourCodeStyle style) {
    std::vector<const ScreenImage*> images;
    for (const ScreenImage& page : pages) images.push_back(&page);
    return EncodeScreenFile(images.data(), images.size(), ScreenRectangle{}, style);
}

bool ReadInput(const std::string& path, Bytes& bytes, std::string& error) {
    if (path == "-") {
        char block[65536];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) {
            bytes.append(block, got);
            if (bytes.size() > kInputCap) return error = "standard input is larger than 64 MiB", false;
        }
        if (std::ferror(stdin)) return error = "cannot read standard input", false;
        return true;
    }
    uint8_t* text = nullptr;
    size_t size = 0;
    switch (platform::ReadWholeFile(path, kInputCap, text, size)) {
        case platform::ReadOutcome::Done: break;
        case platform::ReadOutcome::OpenFailed: return error = "cannot open " + path, false;
        case platform::ReadOutcome::NoBuffer: return error = path + " is larger than 64 MiB", false;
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

std::optional<Format> ParseFormat(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "wildcat" || n == "bbs" || n == "wc") return Format::WildCat;
    if (n == "pcboard" || n == "pcb") return Format::PCBoard;
    if (n == "ansi" || n == "ans") return Format::Ansi;
    if (n == "utf8" || n == "utf-8" || n == "txt") return Format::Utf8;
    if (n == "png") return Format::Png;
    return std::nullopt;
}

std::optional<Format> FormatFromName(const std::string& path, bool forOutput) {
    if (path == "-") return forOutput ? std::optional<Format>(Format::Utf8) : std::nullopt;
    const std::string n = Lower(path);
    if (EndsWith(n, ".bbs") || EndsWith(n, ".wc")) return Format::WildCat;
    if (EndsWith(n, ".pcb")) return Format::PCBoard;
    if (EndsWith(n, ".ans")) return Format::Ansi;
    if (EndsWith(n, ".txt") || EndsWith(n, ".utf8")) return Format::Utf8;
    if (EndsWith(n, ".png")) return Format::Png;
    return std::nullopt;
}

std::string FormatName(Format format) {
    switch (format) {
        case Format::WildCat: return "wildcat";
        case Format::PCBoard: return "pcboard";
        case Format::Ansi: return "ansi";
        case Format::Utf8: return "utf8";
        case Format::Png: return "png";
    }
    return "?";
}

bool CanRead(Format format) { return format == Format::WildCat || format == Format::PCBoard || format == Format::Ansi; }

Pages ReadPages(Format format, const Bytes& bytes) {
    switch (format) {
        case Format::WildCat: return ReadScreenFileText(bytes, ColourCodeStyle::WildCat);
        case Format::PCBoard: return ReadScreenFileText(bytes, ColourCodeStyle::PCBoard);
        case Format::Ansi: return ReadAnsi(bytes);
        default: return Pages{};
    }
}

bool WritePages(Format format, const Pages& pages, const ConvertOptions& options, Bytes& out, std::string& error) {
    switch (format) {
        case Format::WildCat: out = WriteScreenFileText(pages, ColourCodeStyle::WildCat); return true;
        case Format::PCBoard: out = WriteScreenFileText(pages, ColourCodeStyle::PCBoard); return true;
        case Format::Ansi: out = WriteAnsi(pages, options.Sauce, options.Title); return true;
        case Format::Utf8: out = WriteTerminalPreview(pages, options.TrueColour); return true;
        case Format::Png: {
            const std::string fontPath = options.FontPath.empty() ? kDefaultFontPath : options.FontPath;
            const auto font = LoadConsoleFont(fontPath, error);
            if (!font) return false;
            out = RenderPng(pages, *font);
            if (out.empty()) return error = "cannot make the picture", false;
            return true;
        }
    }
    return false;
}

bool Convert(const std::string& input, Format from, const std::string& output, Format to,
             const ConvertOptions& options, std::string& error) {
    Bytes bytes;
    if (!ReadInput(input, bytes, error)) return false;
    Bytes out;
    if (!WritePages(to, ReadPages(from, bytes), options, out, error)) return false;
    return WriteOutput(output, out, error);
}
