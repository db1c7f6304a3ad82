#include "codec/tdf_font.h"

#include <algorithm>

namespace {

constexpr std::string_view kFileHeader{"\x13TheDraw FONTS file\x1a", 20};
constexpr std::string_view kFontMark{"\x55\xaa\x00\xff", 4};
constexpr uint8_t kRowEnd = 13;   // CR
constexpr uint8_t kGlyphEnd = 0;  // NUL
constexpr uint16_t kMissing = 0xffff;
// The fixed part of a font: mark, name length and name, reserved bytes,
// type, spacing, data size, offsets.
constexpr size_t kNameAt = 4, kTypeAt = 21, kSpacingAt = 22, kSizeAt = 23, kOffsetsAt = 25;
constexpr size_t kFontHeaderBytes = kOffsetsAt + 2 * kFontCharacters;  // 213

uint8_t ByteAt(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }
unsigned WordAt(std::string_view bytes, size_t at) { return ByteAt(bytes, at) | ByteAt(bytes, at + 1) << 8; }

std::string CharacterName(int index) {
    return std::string("'") + static_cast<char>(kFirstFontCharacter + index) + "'";
}

// Reads the glyph at the front of data (the rest of the font's glyph data
// from its offset on); an empty text when it is whole and fits the limits.
std::string ReadGlyph(std::string_view data, FontType type, Glyph& glyph) {
    if (data.size() < 2) return "ends inside its size";
    glyph.Width = ByteAt(data, 0);
    glyph.Height = ByteAt(data, 1);
    if (glyph.Width < 1 || glyph.Width > kMaxGlyphWidth)
        return "is " + std::to_string(glyph.Width) + " columns wide (1 to " + std::to_string(kMaxGlyphWidth) + ")";
    if (glyph.Height < 1 || glyph.Height > kMaxGlyphHeight)
        return "is " + std::to_string(glyph.Height) + " rows tall (1 to " + std::to_string(kMaxGlyphHeight) + ")";
    std::vector<Cell> row;
    for (size_t at = 2;;) {
        if (at >= data.size()) return "has no end (its data runs out before the NUL)";
        const uint8_t character = ByteAt(data, at++);
        if (character == kGlyphEnd || character == kRowEnd) {
            // A CR just before the NUL ends the last row, not a new empty one.
            if (character == kRowEnd || !row.empty()) glyph.Rows.push_back(std::move(row));
            row.clear();
            if (static_cast<int>(glyph.Rows.size()) > glyph.Height)
                return "has more rows than its height of " + std::to_string(glyph.Height);
            if (character == kGlyphEnd) return "";
            continue;
        }
        uint8_t attribute = 0;
        if (type == FontType::Colour) {
            if (at >= data.size()) return "has no end (its data runs out inside a cell)";
            attribute = ByteAt(data, at++);
        }
        if (static_cast<int>(row.size()) == glyph.Width)
            return "has a row wider than its width of " + std::to_string(glyph.Width);
        row.push_back(Cell{character, attribute});
    }
}

// Reads the font that starts at bytes[at]; on success at is past it.
std::string ReadFont(std::string_view bytes, size_t& at, TdfFont& font) {
    if (bytes.size() - at < kFontHeaderBytes) return "its header is cut short by the end of the file";
    const std::string_view header = bytes.substr(at, kFontHeaderBytes);
    if (header.substr(0, kFontMark.size()) != kFontMark) return "does not start with the font mark 55 AA 00 FF";
    const size_t nameLength = ByteAt(header, kNameAt);
    if (nameLength > kMaxFontNameLength) return "has a name of " + std::to_string(nameLength) + " bytes (at most 12)";
    font.Name.assign(header.substr(kNameAt + 1, nameLength));
    const uint8_t type = ByteAt(header, kTypeAt);
    if (type > 2) return "has an unknown type " + std::to_string(type);
    font.Type = static_cast<FontType>(type);
    font.Spacing = ByteAt(header, kSpacingAt);
    if (font.Spacing > kMaxReadLetterSpacing)
        return "has a letter spacing of " + std::to_string(font.Spacing) + " (at most " +
               std::to_string(kMaxReadLetterSpacing) + ")";
    const size_t dataSize = WordAt(header, kSizeAt);
    const size_t dataAt = at + kFontHeaderBytes;
    if (bytes.size() - dataAt < dataSize)
        return "says its glyph data is " + std::to_string(dataSize) + " bytes, but the file ends after " +
               std::to_string(bytes.size() - dataAt);
    const std::string_view data = bytes.substr(dataAt, dataSize);
    for (int index = 0; index < kFontCharacters; ++index) {
        const unsigned offset = WordAt(header, kOffsetsAt + 2 * index);
        if (offset == kMissing) continue;
        if (offset >= data.size())
            return "has the glyph of " + CharacterName(index) + " at offset " + std::to_string(offset) +
                   ", past the end of its " + std::to_string(data.size()) + " bytes of glyph data";
        if (const std::string error = ReadGlyph(data.substr(offset), font.Type, font.Glyphs[index]); !error.empty())
            return "has a glyph of " + CharacterName(index) + " that " + error;
        font.Present[index] = true;
    }
    at = dataAt + dataSize;
    return "";
}

void PutWord(std::string& bytes, unsigned value) {
    bytes.push_back(static_cast<char>(value & 0xff));
    bytes.push_back(static_cast<char>(value >> 8));
}

}  // namespace

const Glyph* TdfFont::GlyphFor(uint8_t character) const {
    const int index = character - kFirstFontCharacter;
    if (index < 0 || index >= kFontCharacters || !Present[index]) return nullptr;
    return &Glyphs[index];
}

int TdfFont::Height() const {
    int height = 0;
    for (int index = 0; index < kFontCharacters; ++index)
        if (Present[index]) height = std::max(height, Glyphs[index].Height);
    return height;
}

int TdfFont::SpaceWidth() const {
    int widest = 0;
    for (int index = 0; index < kFontCharacters; ++index)
        if (Present[index]) widest = std::max(widest, Glyphs[index].Width);
    return std::max(1, (widest + 1) / 2);
}

std::string TdfFont::Characters() const {
    std::string characters;
    for (int index = 0; index < kFontCharacters; ++index)
        if (Present[index]) characters.push_back(static_cast<char>(kFirstFontCharacter + index));
    return characters;
}

const char* FontTypeName(FontType type) {
    switch (type) {
    case FontType::Outline: return "outline";
    case FontType::Block: return "block";
    case FontType::Colour: return "colour";
    }
    return "?";
}

FontFileRead ReadFontFile(std::string_view bytes) {
    FontFileRead read;
    if (bytes.size() > kMaxFontFileBytes) {
        read.Error = "not a font file: larger than " + std::to_string(kMaxFontFileBytes / (1024 * 1024)) + " MiB";
        return read;
    }
    if (bytes.substr(0, kFileHeader.size()) != kFileHeader) {
        read.Error = "not a TheDraw font file (its first 20 bytes are not the font file header)";
        return read;
    }
    size_t at = kFileHeader.size();
    while (at < bytes.size() && ByteAt(bytes, at) != 0) {
        TdfFont font;
        if (const std::string error = ReadFont(bytes, at, font); !error.empty()) {
            read.Error = "font " + std::to_string(read.Fonts.size() + 1) + " " + error;
            read.Fonts.clear();
            return read;
        }
        read.Fonts.push_back(std::move(font));
    }
    if (read.Fonts.empty()) read.Error = "the font file holds no fonts";
    return read;
}

bool WriteFontFile(const std::vector<TdfFont>& fonts, std::string& bytes, std::string& error) {
    bytes.assign(kFileHeader);
    for (const TdfFont& font : fonts) {
        const std::string where = "font " + std::string(font.Name) + ": ";
        if (font.Name.size() > kMaxFontNameLength) return error = where + "the name is longer than 12", false;
        if (font.Spacing < 0 || font.Spacing > kMaxLetterSpacing)
            return error = where + "the letter spacing is not 0 to 40", false;
        std::string data;
        std::string offsets;
        for (int index = 0; index < kFontCharacters; ++index) {
            if (!font.Present[index]) {
                PutWord(offsets, kMissing);
                continue;
            }
            const Glyph& glyph = font.Glyphs[index];
            if (glyph.Width < 1 || glyph.Width > kMaxGlyphWidth || glyph.Height < 1 ||
                glyph.Height > kMaxGlyphHeight || static_cast<int>(glyph.Rows.size()) > glyph.Height)
                return error = where + "the glyph of " + CharacterName(index) + " does not fit 30x12", false;
            PutWord(offsets, static_cast<unsigned>(data.size()));
            data.push_back(static_cast<char>(glyph.Width));
            data.push_back(static_cast<char>(glyph.Height));
            for (size_t row = 0; row < glyph.Rows.size(); ++row) {
                if (static_cast<int>(glyph.Rows[row].size()) > glyph.Width)
                    return error = where + "a row of " + CharacterName(index) + " is wider than the glyph", false;
                for (const Cell& cell : glyph.Rows[row]) {
                    if (cell.Character == kRowEnd || cell.Character == kGlyphEnd)
                        return error = where + CharacterName(index) + " holds a CR or NUL cell", false;
                    data.push_back(static_cast<char>(cell.Character));
                    if (font.Type == FontType::Colour) data.push_back(static_cast<char>(cell.Attribute));
                }
                if (row + 1 < glyph.Rows.size()) data.push_back(static_cast<char>(kRowEnd));
            }
            data.push_back(static_cast<char>(kGlyphEnd));
            if (data.size() >= kMissing) return error = where + "more than 64 KiB of glyph data", false;
        }
        bytes.append(kFontMark);
        bytes.push_back(static_cast<char>(font.Name.size()));
        bytes.append(font.Name);
        bytes.append(kMaxFontNameLength - font.Name.size() + 4, '\0');  // name padding, reserved
        bytes.push_back(static_cast<char>(font.Type));
        bytes.push_back(static_cast<char>(font.Spacing));
        PutWord(bytes, static_cast<unsigned>(data.size()));
        bytes += offsets;
        bytes += data;
    }
    bytes.push_back('\0');
    return true;
}
