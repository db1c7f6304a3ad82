// tessela-fontc: makes a TheDraw font file from the text form of our fonts
// (tools/fonts/font_text.h). Usage: tessela-fontc INPUT.txt OUTPUT.tdf
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "codec/tdf_font.h"
#include "font_text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: tessela-fontc INPUT.txt OUTPUT.tdf\n", stderr);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    std::stringstream text;
    text << input.rdbuf();
    if (!input) {
        std::fprintf(stderr, "tessela-fontc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<TdfFont> fonts;
    std::string error, bytes;
    if (!ParseFontText(text.str(), fonts, error) || !WriteFontFile(fonts, bytes, error)) {
        std::fprintf(stderr, "tessela-fontc: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // The file made is read back as any font would be: what we ship loads.
    if (const FontFileRead read = ReadFontFile(bytes); !read.Error.empty()) {
        std::fprintf(stderr, "tessela-fontc: %s: %s\n", argv[1], read.Error.c_str());
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    output.close();
    if (!output) {
        std::fprintf(stderr, "tessela-fontc: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
