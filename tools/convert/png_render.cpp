#include "png_render.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <string_view>

#include "platform/cp437.h"
#include "platform/renderer.h"

const char* const kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

int ConsoleFont::GlyphFor(char32_t character) const {
    auto it = std::lower_bound(UnicodeToGlyph.begin(), UnicodeToGlyph.end(), std::make_pair(character, -1));
    if (it == UnicodeToGlyph.end() || it->first != character) return -1;
    return it->second;
}

namespace {

bool ReadWholeGzip(const std::string& path, std::string& bytes) {
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are too
    if (file == nullptr) return false;
    char block[16384];
    int got;
    while ((got = gzread(file, block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(got));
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

bool ParsePsf(const std::string& b, ConsoleFont& font, std::string& error) {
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

}  // namespace

std::optional<ConsoleFont> LoadConsoleFont(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadWholeGzip(path, bytes)) {
        error = "cannot read the font " + path;
        return std::nullopt;
    }
    ConsoleFont font;
    if (!ParsePsf(bytes, font, error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    return font;
}

namespace {

constexpr int kPictureWidth = 640, kPageHeight = 400;
constexpr size_t kPagePixelBytes = static_cast<size_t>(kPictureWidth) * kPageHeight * 3;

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

// One page's RGB pixels into out (kPagePixelBytes).
void RenderPage(const ScreenImage& page, const ConsoleFont& font, const GlyphMap& glyphs, bool iceColors,
                uint8_t* pixels) {
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell cell = page.Cells[row][column];
            const uint32_t fg = platform::VgaPaletteTable[cell.Attribute & 0x0F];
            const uint32_t bg = platform::VgaPaletteTable[(cell.Attribute >> 4) & (iceColors ? 0x0F : 0x07)];
            const int glyph = cell.Character == 0 ? -1 : glyphs.Of[cell.Character];
            for (int y = 0; y < 16; ++y) {
                const uint8_t bits = glyph >= 0 ? font.Glyphs[static_cast<size_t>(glyph)][static_cast<size_t>(y)] : 0;
                uint8_t* out = &pixels[(static_cast<size_t>(row * 16 + y) * kPictureWidth +
                                        static_cast<size_t>(column * 8)) * 3];
                for (int x = 0; x < 8; ++x, out += 3) {
                    const uint32_t rgb = (bits & (0x80 >> x)) ? fg : bg;
                    out[0] = static_cast<uint8_t>(rgb >> 16);
                    out[1] = static_cast<uint8_t>(rgb >> 8);
                    out[2] = static_cast<uint8_t>(rgb);
                }
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> RenderPixels(const Pages& pages, const ConsoleFont& font, bool iceColors) {
    std::vector<uint8_t> pixels(kPagePixelBytes * pages.size(), 0);
    const GlyphMap glyphs(font);
    for (size_t p = 0; p < pages.size(); ++p) RenderPage(pages[p], font, glyphs, iceColors, &pixels[p * kPagePixelBytes]);
    return pixels;
}

namespace {

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<Bytes*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

Bytes RenderPng(const Pages& pages, const ConsoleFont& font, bool iceColors) {
    const png_uint_32 width = kPictureWidth, height = static_cast<png_uint_32>(kPageHeight * pages.size());
    const GlyphMap glyphs(font);
    std::vector<uint8_t> pixels(kPagePixelBytes);
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes{};
    }
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (const ScreenImage& page : pages) {
        RenderPage(page, font, glyphs, iceColors, pixels.data());
        for (int y = 0; y < kPageHeight; ++y) png_write_row(png, &pixels[static_cast<size_t>(y) * width * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
