// Draws a tmux capture of the editor (`tmux capture-pane -p -e`: 25 lines of
// UTF-8 text with SGR colour sequences) as a picture with the converter's own
// font renderer: each character becomes the code page 437 code whose glyph it
// is, each SGR colour the PC attribute it stands for, all 25 rows (the status
// line too) on one 640x400 picture. Usage: tessela-capture-png PICTURE.png < capture
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/renderer.h"
#include "png_render.h"

namespace {

// The colours in force while the capture is read.
struct Pen {
    int Foreground = 7;  // PC colour 0-15
    int Background = 0;  // PC colour 0-7
    bool Blink = false;
    uint8_t Attribute() const { return static_cast<uint8_t>(Foreground | Background << 4 | (Blink ? 0x80 : 0)); }
};

// SGR as tmux writes it for the 16 colours: 0, 1 and 22 (bright), 5 and 25
// (blink), 30-37, 39, 40-47, 49, 90-97 and 100-107. ANSI colour numbers
// become PC colours with the renderer's own swap (its own inverse).
void ApplySgr(Pen& pen, const std::vector<int>& parameters) {
    for (const int p : parameters) {
        if (p == 0) pen = Pen{};
        else if (p == 1) pen.Foreground |= 8;
        else if (p == 22) pen.Foreground &= 7;
        else if (p == 5) pen.Blink = true;
        else if (p == 25) pen.Blink = false;
        else if (p >= 30 && p <= 37) pen.Foreground = (pen.Foreground & 8) | AnsiColor(p - 30);
        else if (p == 39) pen.Foreground = 7;
        else if (p >= 40 && p <= 47) pen.Background = AnsiColor(p - 40);
        else if (p == 49) pen.Background = 0;
        else if (p >= 90 && p <= 97) pen.Foreground = 8 | AnsiColor(p - 90);
        else if (p >= 100 && p <= 107) pen.Background = AnsiColor(p - 100);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tessela-capture-png PICTURE.png < capture\n", stderr);
        return 2;
    }
    std::string capture;
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, stdin)) > 0;) capture.append(block, got);
    std::map<char32_t, uint8_t> codes;  // the code of each glyph (the lowest where two share one)
    for (int code = 255; code >= 0; --code) codes[platform::Cp437Table[code]] = static_cast<uint8_t>(code);

    ScreenImage image;
    for (auto& row : image.Cells)
        for (Cell& cell : row) cell = Cell{' ', 0x07};
    Pen pen;
    int row = 0, column = 0;
    for (size_t at = 0; at < capture.size() && row < kScreenRows;) {
        const char byte = capture[at];
        if (byte == '\x1b' && at + 1 < capture.size() && capture[at + 1] == '[') {
            std::vector<int> parameters{0};
            for (at += 2; at < capture.size() && (std::isdigit(static_cast<unsigned char>(capture[at])) || capture[at] == ';');
                 ++at) {
                if (capture[at] == ';') parameters.push_back(0);
                else parameters.back() = parameters.back() * 10 + (capture[at] - '0');
            }
            if (at < capture.size() && capture[at] == 'm') ApplySgr(pen, parameters);
            ++at;  // the final byte; other sequences are passed over
            continue;
        }
        if (byte == '\n') {
            ++row, column = 0, ++at;
            continue;
        }
        uint8_t code = static_cast<uint8_t>(byte);  // ASCII stands for itself
        if (code >= 0x80) {
            const platform::Utf8Character character = platform::DecodeUtf8(std::string_view(capture).substr(at));
            at += character.Length > 0 ? character.Length : 1;
            const auto found = character.Valid ? codes.find(character.Value) : codes.end();
            code = found != codes.end() ? found->second : uint8_t{'?'};
        } else {
            ++at;
        }
        if (column < kScreenColumns) image.Cells[row][column++] = Cell{code, pen.Attribute()};
    }

    std::string error;
    const auto font = LoadConsoleFont(kDefaultFontPath, error);
    if (!font) {
        std::fprintf(stderr, "tessela-capture-png: %s\n", error.c_str());
        return 1;
    }
    // The renderer draws the 24 rows of a page: the status line is drawn as
    // the first row of a second page and put in the last 16 pixel rows of
    // the first, which the renderer leaves black.
    Pages pages(2, image);
    std::copy_n(image.Cells[kStatusRow], kScreenColumns, pages[1].Cells[0]);
    std::vector<uint8_t> pixels = RenderPixels(pages, *font);
    constexpr size_t kRowBytes = 640 * 3, kCellRows = 16, kPageBytes = kRowBytes * 400;
    std::copy_n(pixels.begin() + kPageBytes, kRowBytes * kCellRows, pixels.begin() + kRowBytes * kCellRows * kStatusRow);
    png_image picture{};
    picture.version = PNG_IMAGE_VERSION;
    picture.width = 640;
    picture.height = 400;
    picture.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&picture, argv[1], 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "tessela-capture-png: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
