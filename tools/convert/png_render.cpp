#include "png_render.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "platform/cp437.h"
#include "png_encoder.h"
#include "platform/renderer.h"

const char* const kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

int ConsoleFont::GlyphFor(char32_t character) const {
    auto it = std::lower_bound(UnicodeToGlyph.begin(), UnicodeToGlyph.end(), std::make_pair(character, -1));
    if (it == UnicodeToGlyph.end() || it->first != character) return -1;
    return it->second;
}

namespace {

// A console font of 65,536 glyphs of 32 bytes and its table is under 4 MiB.
constexpr size_t kMaxFontBytes = 4u << 20;

// The file's bytes, unpacked when it is gzip-compressed; false when it
// cannot be read or unpacks to more than kMaxFontBytes.
bool ReadWholeGzip(const std::string& path, std::string& bytes) {
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are too
    if (file == nullptr) return false;
    char block[16384];
    int got;
    while ((got = gzread(file, block, sizeof block)) > 0 && bytes.size() <= kMaxFontBytes)
        bytes.append(block, static_cast<size_t>(got));
    if (bytes.size() > kMaxFontBytes) got = -1;
    const bool ok = got == 0;
    gzclose(file);
    return ok;
}

uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// Reads one UTF-8 character of a PSF2 table and moves at past it; false
// when the bytes there are no character (they are passed over).
bool NextUtf8(const std::string& b, size_t& at, char32_t& character) {
    const auto lead = static_cast<unsigned char>(b[at]);
    if (lead < 0x80) {  // ASCII stands for itself
        character = lead;
        ++at;
        return true;
    }
    const platform::Utf8Character read = platform::DecodeUtf8(std::string_view(b).substr(at));
    at += read.Length > 0 ? read.Length : 1;
    character = read.Value;
    return read.Valid;
}

}  // namespace

bool ParsePsfFont(const std::string& b, ConsoleFont& font, std::string& error) {
    size_t glyphs = 0, charSize = 0, offset = 0;
    bool hasTable = false, psf2 = false;
    if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0x36 && static_cast<uint8_t>(b[1]) == 0x04) {
        const uint8_t mode = static_cast<uint8_t>(b[2]);
        glyphs = (mode & 1) ? 512 : 256;
        hasTable = (mode & 6) != 0;
        charSize = static_cast<uint8_t>(b[3]);
        font.Height = static_cast<int>(charSize);
        offset = 4;
    } else if (b.size() >= 32 && Le32(b, 0) == 0x864AB572) {
        psf2 = true;
        offset = Le32(b, 8);
        hasTable = (Le32(b, 12) & 1) != 0;
        glyphs = Le32(b, 16);
        charSize = Le32(b, 20);
        font.Height = static_cast<int>(Le32(b, 24));
        if (Le32(b, 28) != 8) return error = "the font is not 8 pixels wide", false;
    } else {
        return error = "not a PSF console font", false;
    }
    if (font.Height != 16 || charSize < 16 || glyphs == 0 || glyphs > 65536 || offset + glyphs * charSize > b.size())
        return error = "the font is not an 8x16 font", false;
    for (size_t g = 0; g < glyphs; ++g) {
        const size_t at = offset + g * charSize;
        font.Glyphs.emplace_back(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 16));
    }
    if (!hasTable) return error = "the font has no Unicode table", false;
    size_t at = offset + glyphs * charSize;
    for (size_t g = 0; g < glyphs && at < b.size(); ++g) {
        bool inSequence = false;  // characters of a sequence are not single characters
        while (at < b.size()) {
            if (psf2) {
                const uint8_t lead = static_cast<uint8_t>(b[at]);
                if (lead == 0xFF) { ++at; break; }
                if (lead == 0xFE) { ++at; inSequence = true; continue; }
                char32_t character = 0;
                if (NextUtf8(b, at, character) && !inSequence)
                    font.UnicodeToGlyph.emplace_back(character, static_cast<int>(g));
            } else {
                if (at + 1 >= b.size()) { at = b.size(); break; }
                const char32_t value = static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
                at += 2;
                if (value == 0xFFFF) break;
                if (value == 0xFFFE) { inSequence = true; continue; }
                if (!inSequence) font.UnicodeToGlyph.emplace_back(value, static_cast<int>(g));
            }
        }
    }
    std::sort(font.UnicodeToGlyph.begin(), font.UnicodeToGlyph.end());
    return true;
}

std::optional<ConsoleFont> LoadConsoleFont(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadWholeGzip(path, bytes)) {
        error = "cannot read the font " + path;
        return std::nullopt;
    }
    ConsoleFont font;
    if (!ParsePsfFont(bytes, font, error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    return font;
}

namespace {

constexpr int kPageHeight = 400;

// The picture's width: 80 cells of cellWidth dots.
constexpr int PictureWidth(int cellWidth) { return kScreenColumns * cellWidth; }

// The dots of one pixel row of a cell, the leftmost in the highest of
// cellWidth bits. A VGA's 9-dot text mode leaves the ninth dot blank, but
// the line-drawing characters 0xC0-0xDF repeat their eighth there, so that
// their lines join.
constexpr uint32_t CellDots(uint8_t glyphRow, uint8_t character, int cellWidth) {
    if (cellWidth == 8) return glyphRow;
    const bool repeats = character >= 0xC0 && character <= 0xDF;
    return static_cast<uint32_t>(glyphRow) << 1 | (repeats ? (glyphRow & 1u) : 0u);
}

// The glyph of each code page 437 character; ? for one the font lacks.
struct GlyphMap {
    int Of[256];
    explicit GlyphMap(const ConsoleFont& font) {
        for (int code = 0; code < 256; ++code) {
            Of[code] = font.GlyphFor(platform::Cp437Table[code]);
            if (Of[code] < 0) Of[code] = font.GlyphFor(U'?');
        }
    }
};

// One page's RGB pixels into out (PictureWidth x kPageHeight x 3 bytes).
void RenderPage(const ScreenImage& page, const ConsoleFont& font, const GlyphMap& glyphs, bool iceColors,
                int cellWidth, uint8_t* pixels) {
    const size_t width = static_cast<size_t>(PictureWidth(cellWidth));
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell cell = page.Cells[row][column];
            const uint32_t fg = platform::VgaPaletteTable[cell.Attribute & 0x0F];
            const uint32_t bg = platform::VgaPaletteTable[(cell.Attribute >> 4) & (iceColors ? 0x0F : 0x07)];
            const int glyph = cell.Character == 0 ? -1 : glyphs.Of[cell.Character];
            for (int y = 0; y < 16; ++y) {
                const uint8_t bits = glyph >= 0 ? font.Glyphs[static_cast<size_t>(glyph)][static_cast<size_t>(y)] : 0;
                const uint32_t dots = CellDots(bits, cell.Character, cellWidth);
                uint8_t* out = &pixels[(static_cast<size_t>(row * 16 + y) * width +
                                        static_cast<size_t>(column * cellWidth)) * 3];
                for (int x = 0; x < cellWidth; ++x, out += 3) {
                    const uint32_t rgb = (dots & (1u << (cellWidth - 1 - x))) ? fg : bg;
                    out[0] = static_cast<uint8_t>(rgb >> 16);
                    out[1] = static_cast<uint8_t>(rgb >> 8);
                    out[2] = static_cast<uint8_t>(rgb);
                }
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> RenderPixels(const Pages& pages, const ConsoleFont& font, bool iceColors, int cellWidth) {
    const size_t pageBytes = static_cast<size_t>(PictureWidth(cellWidth)) * kPageHeight * 3;
    std::vector<uint8_t> pixels(pageBytes * pages.size(), 0);
    const GlyphMap glyphs(font);
    for (size_t p = 0; p < pages.size(); ++p)
        RenderPage(pages[p], font, glyphs, iceColors, cellWidth, &pixels[p * pageBytes]);
    return pixels;
}

namespace {

// The picture is an indexed image of four bits a pixel, its palette the
// sixteen VGA colours: a sixth of the bytes of RGB for deflate to look at,
// and never more colours than that. A pixel's index is its colour's number
// (0-15), so the black rows below row 23 are zero bytes.
constexpr size_t kPackedRowBytes = RowBytes(PictureWidth(8));

// For each byte of glyph bits, the four bytes of its eight pixels as a mask:
// a nibble of ones for a pixel of the glyph, zero for the background.
struct NibbleMasks {
    uint32_t Of[256];
    constexpr NibbleMasks() : Of{} {
        for (int bits = 0; bits < 256; ++bits) {
            uint32_t mask = 0;
            for (int x = 0; x < 8; ++x) {
                if ((bits & (0x80 >> x)) == 0) continue;
                // Pixel x is the high nibble of byte x / 2 when x is even;
                // the bytes are stored in order, lowest address first.
                const int byte = x / 2, shift = byte * 8 + ((x % 2 == 0) ? 4 : 0);
                mask |= 0xFu << shift;
            }
            Of[bits] = mask;
        }
    }
};
constexpr NibbleMasks kNibbleMasks;
static_assert(std::endian::native == std::endian::little, "the masks are stored lowest byte first");

// The sixteen pixel rows of one text row into rows (16 x kPackedRowBytes).
void RenderTextRow(const Cell* cells, const ConsoleFont& font, const GlyphMap& glyphs, bool iceColors, uint8_t* rows) {
    static const uint8_t kNoGlyph[16] = {};
    for (int column = 0; column < kScreenColumns; ++column) {
        const Cell cell = cells[column];
        const uint32_t fg = (cell.Attribute & 0x0Fu) * 0x11111111u;
        const uint32_t bg = ((cell.Attribute >> 4) & (iceColors ? 0x0Fu : 0x07u)) * 0x11111111u;
        const int glyph = cell.Character == 0 ? -1 : glyphs.Of[cell.Character];
        const uint8_t* bits = glyph >= 0 ? font.Glyphs[static_cast<size_t>(glyph)].data() : kNoGlyph;
        uint8_t* out = rows + static_cast<size_t>(column) * 4;
        for (int y = 0; y < 16; ++y, out += kPackedRowBytes) {
            const uint32_t mask = kNibbleMasks.Of[bits[y]];
            const uint32_t pixels = (fg & mask) | (bg & ~mask);
            std::memcpy(out, &pixels, sizeof pixels);
        }
    }
}

// The same for cells of 9 dots, a dot at a time (the cells do not fall on
// whole bytes): rows are 16 x RowBytes(720) bytes.
void RenderTextRowOfNine(const Cell* cells, const ConsoleFont& font, const GlyphMap& glyphs, bool iceColors,
                         uint8_t* rows) {
    constexpr size_t kRowBytes = RowBytes(PictureWidth(9));
    for (int column = 0; column < kScreenColumns; ++column) {
        const Cell cell = cells[column];
        const uint8_t fg = cell.Attribute & 0x0F;
        const uint8_t bg = (cell.Attribute >> 4) & (iceColors ? 0x0F : 0x07);
        const int glyph = cell.Character == 0 ? -1 : glyphs.Of[cell.Character];
        for (int y = 0; y < 16; ++y) {
            const uint8_t bits = glyph >= 0 ? font.Glyphs[static_cast<size_t>(glyph)][static_cast<size_t>(y)] : 0;
            const uint32_t dots = CellDots(bits, cell.Character, 9);
            uint8_t* row = rows + static_cast<size_t>(y) * kRowBytes;
            for (int x = 0; x < 9; ++x) {
                const size_t dot = static_cast<size_t>(column * 9 + x);
                const uint8_t index = (dots & (1u << (8 - x))) ? fg : bg;
                uint8_t& byte = row[dot / 2];
                byte = dot % 2 == 0 ? static_cast<uint8_t>((byte & 0x0F) | index << 4)
                                    : static_cast<uint8_t>((byte & 0xF0) | index);
            }
        }
    }
}

}  // namespace

Bytes RenderPng(const Pages& pages, const ConsoleFont& font, bool iceColors, int cellWidth) {
    const GlyphMap glyphs(font);
    const size_t rowBytes = RowBytes(PictureWidth(cellWidth));
    IndexedPicture picture;
    picture.Width = PictureWidth(cellWidth);
    picture.BandRows = kPageHeight;
    picture.Bands = pages.size();
    std::copy_n(platform::VgaPaletteTable, 16, picture.Palette);
    picture.DrawBand = [&](size_t band, uint8_t* rows) {
        const ScreenImage& page = pages[band];
        for (int row = 0; row < kPageRows; ++row) {
            uint8_t* textRow = rows + static_cast<size_t>(row) * 16 * rowBytes;
            if (cellWidth == 9) RenderTextRowOfNine(page.Cells[row], font, glyphs, iceColors, textRow);
            else RenderTextRow(page.Cells[row], font, glyphs, iceColors, textRow);
        }
        // Below row 23 the page is black.
        std::fill(rows + static_cast<size_t>(kPageRows) * 16 * rowBytes, rows + static_cast<size_t>(kPageHeight) * rowBytes,
                  uint8_t{0});
    };
    return EncodeIndexedPng(picture);
}
