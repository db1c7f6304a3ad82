#include "codec/format_registry.h"

#include <cstring>

#include "codec/ansi_format.h"
#include "codec/screen_file_reader.h"

namespace {

std::string TooManyPages() {
    return "the input holds more than " + std::to_string(kMaxPages) + " pages, the most a drawing may have";
}

bool ReadCodes(const Bytes& bytes, ColorCodeStyle style, Drawing& drawing, std::string& error) {
    // One page more than allowed tells a text that goes on beyond them.
    drawing.Images = DecodeScreenText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0x07,
                                      static_cast<size_t>(kMaxPages) + 1, style, &drawing.Sauce);
    if (drawing.Images.size() > static_cast<size_t>(kMaxPages)) return error = TooManyPages(), false;
    return true;
}

bool ReadWildCat(const Bytes& bytes, Drawing& drawing, std::string& error) {
    return ReadCodes(bytes, ColorCodeStyle::WildCat, drawing, error);
}
bool ReadPCBoard(const Bytes& bytes, Drawing& drawing, std::string& error) {
    return ReadCodes(bytes, ColorCodeStyle::PCBoard, drawing, error);
}

bool ReadAnsiArt(const Bytes& bytes, Drawing& drawing, std::string& error) {
    drawing.Images.clear();
    const AnsiPageSource pageAt = [&](size_t index) -> ScreenImage* {
        while (drawing.Images.size() <= index) drawing.Images.push_back(BlankImage());
        return &drawing.Images[index];
    };
    const AnsiReadResult result = ReadAnsi(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                           static_cast<size_t>(kMaxPages), pageAt);
    if (result.TooLong) return error = TooManyPages(), false;
    drawing.Sauce = result.Sauce;
    drawing.IceColors = result.Sauce.IceColors;
    drawing.CutFrom = result.Cut ? result.Widest : 0;
    drawing.Unmapped = result.Unmapped;
    return true;
}

const FormatEntry kFormatTable[] = {
    {Format::WildCat, {"wildcat", "bbs", "wc"}, {".bbs", ".wc"}, "WildCat! @XY@ colour codes", ReadWildCat, true},
    {Format::PCBoard, {"pcboard", "pcb"}, {".pcb"}, "PCBoard @Xhl colour codes", ReadPCBoard, true},
    {Format::Ansi, {"ansi", "ans"}, {".ans"}, "ANSI art", ReadAnsiArt, true},
    {Format::Utf8, {"utf8", "utf-8", "txt"}, {".txt", ".utf8"}, "UTF-8 text with colour escapes for a terminal",
     nullptr, false},
    {Format::Png, {"png"}, {".png"}, "a picture, 640x400 a page", nullptr, false},
};

// ASCII letters in lower case; other bytes (UTF-8 among them) as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool EndsWith(const std::string& text, const char* ending) {
    const size_t length = std::strlen(ending);
    return text.size() >= length && text.compare(text.size() - length, length, ending) == 0;
}

std::optional<Format> FormatOfEnding(const std::string& name) {
    const std::string lower = Lower(name);
    for (const FormatEntry& entry : kFormatTable)
        for (const char* ending : entry.Endings)
            if (EndsWith(lower, ending)) return entry.Id;
    return std::nullopt;
}

// ESC [ anywhere in the bytes: screen files have no use for it, ANSI art
// starts nearly every colour with it.
bool HoldsEscapeSequence(std::span<const uint8_t> bytes) {
    const uint8_t* at = bytes.data();
    size_t size = bytes.size();
    while (size > 1) {
        const void* found = std::memchr(at, 27, size - 1);
        if (found == nullptr) return false;
        const uint8_t* esc = static_cast<const uint8_t*>(found);
        if (esc[1] == '[') return true;
        size -= static_cast<size_t>(esc + 1 - at);
        at = esc + 1;
    }
    return false;
}

bool IsHexDigit(uint8_t b) { return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'); }

// How many colour codes of each style the bytes hold: WildCat's @hh@ and
// PCBoard's @Xhh (neither is ever the other).
struct CodeCounts {
    size_t WildCat = 0;
    size_t PCBoard = 0;
};
CodeCounts CountColorCodes(std::span<const uint8_t> bytes) {
    CodeCounts counts;
    const uint8_t* const end = bytes.data() + bytes.size();
    for (const uint8_t* at = bytes.data(); end - at >= 4;) {
        const void* found = std::memchr(at, '@', static_cast<size_t>(end - at - 3));
        if (found == nullptr) break;
        const uint8_t* sign = static_cast<const uint8_t*>(found);
        if (IsHexDigit(sign[1]) && IsHexDigit(sign[2]) && sign[3] == '@') ++counts.WildCat;
        else if (sign[1] == 'X' && IsHexDigit(sign[2]) && IsHexDigit(sign[3])) ++counts.PCBoard;
        at = sign + 1;
    }
    return counts;
}

// What a SAUCE record's own data type says: character data of type ANSi or
// ANSiMation is ANSI art, of type PCBoard a PCBoard screen; nothing else
// names one of the formats.
std::optional<Format> FormatOfSauce(const SauceRecord& sauce) {
    if (!sauce.Present || sauce.Record.size() != kSauceSize) return std::nullopt;
    const auto dataType = static_cast<uint8_t>(sauce.Record[94]), fileType = static_cast<uint8_t>(sauce.Record[95]);
    if (dataType != 1) return std::nullopt;
    if (fileType == 1 || fileType == 2) return Format::Ansi;
    if (fileType == 4) return Format::PCBoard;
    return std::nullopt;
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The format the bytes themselves tell, or none: a picture by its signature;
// ANSI escapes; more PCBoard codes than WildCat ones, or the other way round
// (the text before the SAUCE record and Ctrl-Z); then the record's data type.
std::optional<Format> FormatOfContent(std::span<const uint8_t> bytes) {
    if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return Format::Png;
    size_t textEnd = bytes.size();
    const SauceRecord sauce = ReadSauce(bytes.data(), bytes.size(), textEnd);
    // (memchr is not to be given the null pointer of an empty file)
    if (const void* z = textEnd > 0 ? std::memchr(bytes.data(), 0x1A, textEnd) : nullptr)
        textEnd = static_cast<size_t>(static_cast<const uint8_t*>(z) - bytes.data());
    const std::span<const uint8_t> text = bytes.first(textEnd);
    if (HoldsEscapeSequence(text)) return Format::Ansi;
    const CodeCounts codes = CountColorCodes(text);
    if (codes.PCBoard > codes.WildCat) return Format::PCBoard;
    if (codes.WildCat > codes.PCBoard) return Format::WildCat;
    return FormatOfSauce(sauce);
}

}  // namespace

std::span<const FormatEntry> FormatTable() { return kFormatTable; }

const FormatEntry& EntryOfFormat(Format format) {
    for (const FormatEntry& entry : kFormatTable)
        if (entry.Id == format) return entry;
    return kFormatTable[0];  // every Format has its row
}

std::optional<Format> ParseFormat(const std::string& name) {
    const std::string lower = Lower(name);
    for (const FormatEntry& entry : kFormatTable)
        for (const char* known : entry.Names)
            if (lower == known) return entry.Id;
    return std::nullopt;
}

std::string FormatName(Format format) { return EntryOfFormat(format).Names.front(); }

bool CanRead(Format format) { return EntryOfFormat(format).Read != nullptr; }

std::optional<Format> DetectFormat(const std::string& name, std::span<const uint8_t> bytes,
                                   std::optional<Format> chosen) {
    if (chosen) return chosen;
    if (const std::optional<Format> byContent = FormatOfContent(bytes)) return byContent;
    const std::optional<Format> byEnding = FormatOfEnding(name);
    // Plain text being read (a .txt of no codes at all) is a screen file
    // without colour codes, not the terminal preview that .txt is written as.
    if (!bytes.empty() && byEnding == Format::Utf8) return Format::WildCat;
    return byEnding;
}

bool ReadDrawing(Format format, const Bytes& bytes, Drawing& drawing, std::string& error) {
    drawing = Drawing{};
    const FormatEntry& entry = EntryOfFormat(format);
    if (entry.Read == nullptr) return error = FormatName(format) + " can only be written", false;
    if (!entry.Read(bytes, drawing, error)) return false;
    if (drawing.Images.empty()) drawing.Images.push_back(BlankImage());
    return true;
}
