// The screen-file reader and writer against plain references, a byte and a
// cell at a time as the format describes them, on random inputs: the reader
// must fill the same cells and report the same pages, the writer must write
// the same bytes, in both code styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "codec/screen_file_reader.h"
#include "codec/screen_file_writer.h"

namespace {

// ---- The reference reader: one byte at a time. ----

int ReferenceHex(uint8_t digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

struct ReferenceReader {
    std::string Text;
    ColorCodeStyle Style;
    size_t Position = 0;
    uint8_t Current = 0x0F;
    uint8_t Saved = 0x0F;
    uint8_t LineEnd = '\r';
    bool Ended = false;

    uint8_t At(size_t position) const {
        return position < Text.size() ? static_cast<uint8_t>(Text[position]) : 0;
    }
    int CodeAt(size_t at) const {
        if (at + 4 > Text.size() || At(at) != '@') return -1;
        const bool pcboard = Style == ColorCodeStyle::PCBoard;
        if (At(pcboard ? at + 1 : at + 3) != (pcboard ? 'X' : '@')) return -1;
        const size_t digits = pcboard ? at + 2 : at + 1;
        const int high = ReferenceHex(At(digits));
        const int low = ReferenceHex(At(digits + 1));
        return high < 0 || low < 0 ? -1 : high * 16 + low;
    }
    // Nothing but colour codes from `at` to the end: no text for a page.
    bool OnlyCodesFrom(size_t at) const {
        while (CodeAt(at) >= 0) at += 4;
        return At(at) == 0;
    }
    // A page's worth into rows 0-23; true when text remains for a further page.
    bool ReadPage(ScreenImage& image) {
        if (Ended) return false;
        int row = 0;
        int column = 0;
        for (;;) {
            const uint8_t b = At(Position);
            if (b == 0) {
                Ended = true;
                return false;
            }
            const int code = CodeAt(Position);
            if (code >= 0) {
                if (code == 0x00) Saved = Current;
                else if (code == 0xFF) Current = Saved;
                else Current = static_cast<uint8_t>(code);
                Position += 4;
                continue;
            }
            if (column == 80 || b == LineEnd) {
                column = 0;
                if (b == '\r') Position += 2;
                else if (b == LineEnd) Position += 1;
                if (At(Position) == 0 || OnlyCodesFrom(Position)) {
                    Ended = true;
                    return false;
                }
                if (row == 23) return true;
                ++row;
                continue;
            }
            image.Cells[row][column] = Cell{b, Current};
            ++Position;
            ++column;
        }
    }
};

std::vector<ScreenImage> ReferenceDecode(const std::string& text, uint8_t clearColor, size_t maxPages,
                                         ColorCodeStyle style) {
    // A Ctrl-Z ends the text.
    ReferenceReader reader{text.substr(0, text.find('\x1a')), style};
    if (!reader.Text.empty() && reader.Text.find('\r') == std::string::npos) reader.LineEnd = '\n';
    ScreenImage blank;
    for (auto& row : blank.Cells)
        for (Cell& cell : row) cell = Cell{' ', clearColor};
    std::vector<ScreenImage> pages;
    bool more = true;
    while (more && (pages.empty() || pages.size() < maxPages)) {
        pages.push_back(blank);
        more = reader.ReadPage(pages.back());
    }
    return pages;
}

// ---- The reference writer: one cell at a time. ----

std::string ReferenceEncode(const std::vector<ScreenImage>& pages, ScreenRectangle area, ColorCodeStyle style) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string bytes;
    uint8_t inForce = 0x00;
    for (const ScreenImage& page : pages) {
        for (int row = std::max(area.Top, 0); row <= std::min(area.Bottom, 24); ++row) {
            std::string line;
            size_t kept = 0;
            uint8_t color = inForce;
            uint8_t colorAfterKept = inForce;
            for (int column = std::max(area.Left, 0); column <= std::min(area.Right, 79); ++column) {
                const Cell cell = page.Cells[row][column];
                if (cell.Attribute != color) {
                    color = cell.Attribute;
                    line += style == ColorCodeStyle::PCBoard ? "@X" : "@";
                    line += kHex[color >> 4];
                    line += kHex[color & 15];
                    if (style == ColorCodeStyle::WildCat) line += '@';
                }
                // NUL and Ctrl-Z, which end a reader's text, go out as spaces.
                const char character = cell.Character == 0 || cell.Character == 26 ? ' ' : static_cast<char>(cell.Character);
                line += character;
                if (!(character == ' ' && (cell.Attribute & 0x70) == 0)) {
                    kept = line.size();
                    colorAfterKept = color;
                }
            }
            inForce = colorAfterKept;
            bytes += line.substr(0, kept) + "\r\n";
        }
    }
    return bytes;
}

// ---- Random inputs that reach every rule. ----

// Pages of runs: blanks in colours with and without a background, the
// attributes 00 and FF, characters that look like codes, CR, LF and NUL.
std::vector<ScreenImage> RandomPages(std::mt19937& random, int count) {
    static const uint8_t kCharacters[] = {' ', ' ', ' ', '@', '@', 'X', '0', 'F', 'e', 'a', 'z',
                                          '\r', '\n', 0, 0xB1, 0xDB, 0xFF};
    static const uint8_t kColors[] = {0x00, 0xFF, 0x07, 0x87, 0x0F, 0x1E, 0x70, 0x08, 0x4F, 0x80};
    std::vector<ScreenImage> pages(static_cast<size_t>(count));
    for (ScreenImage& page : pages) {
        for (auto& row : page.Cells) {
            int column = 0;
            while (column < 80) {
                const int length = 1 + static_cast<int>(random() % (random() % 4 == 0 ? 80 : 9));
                const uint8_t color =
                    random() % 3 == 0 ? static_cast<uint8_t>(random()) : kColors[random() % sizeof kColors];
                const bool blanks = random() % 4 == 0;
                for (int i = 0; i < length && column < 80; ++i, ++column) {
                    const uint8_t character = blanks ? ' '
                                              : random() % 2 ? static_cast<uint8_t>(32 + random() % 95)
                                                             : kCharacters[random() % sizeof kCharacters];
                    row[column] = Cell{character, color};
                }
            }
        }
    }
    return pages;
}

// Texts rich in what the reader looks at: codes whole and broken, 00 and FF,
// line ends of both kinds, zero bytes and Ctrl-Z, long lines.
std::string RandomText(std::mt19937& random, ColorCodeStyle style) {
    static const char* kPieces[] = {"@1E@", "@0f@", "@00@", "@FF@", "@ff@", "@XE1", "@X00", "@XfF", "@1G@", "@@",
                                    "@",    "X",    "\r\n", "\r\n", "\r\n", "\r",   "\n",   "\n",
                                    "abc",  "\xB0\xB1\xB2", "1e", "\x1a"};
    std::string text;
    const int pieces = static_cast<int>(random() % 400);
    const bool lfOnly = random() % 4 == 0;
    for (int i = 0; i < pieces; ++i) {
        switch (random() % 4) {
            case 0: text += std::string(1 + random() % 100, static_cast<char>('a' + random() % 26)); break;
            case 1: text += std::string(1, '\0'); if (random() % 8 != 0) text.pop_back(); break;
            default: text += kPieces[random() % (sizeof kPieces / sizeof *kPieces)]; break;
        }
    }
    if (lfOnly) std::erase(text, '\r');
    if (style == ColorCodeStyle::PCBoard && random() % 2 == 0) text += "@X1";
    return text;
}

}  // namespace

TEST(ScreenFileReference, WriterWritesTheReferenceBytes) {
    std::mt19937 random(99);
    const ScreenRectangle rectangles[] = {
        {0, 0, 23, 79}, {0, 0, 24, 79}, {5, 10, 7, 19}, {0, 79, 23, 79}, {3, 0, 3, 0}, {-4, -3, 30, 90}, {9, 40, 8, 20},
    };
    for (int round = 0; round < 300; ++round) {
        const std::vector<ScreenImage> pages = RandomPages(random, 1 + static_cast<int>(random() % 4));
        std::vector<const ScreenImage*> pointers;
        for (const ScreenImage& page : pages) pointers.push_back(&page);
        for (const ScreenRectangle& area : rectangles) {
            for (ColorCodeStyle style : {ColorCodeStyle::WildCat, ColorCodeStyle::PCBoard}) {
                const std::string expected = ReferenceEncode(pages, area, style);
                const std::string got = EncodeScreenFile(pointers.data(), pointers.size(), area, style);
                ASSERT_EQ(got, expected) << "round " << round << ", rectangle " << area.Top << "," << area.Left << ","
                                         << area.Bottom << "," << area.Right << ", style " << static_cast<int>(style);
            }
        }
    }
}

TEST(ScreenFileReference, ReaderFillsTheReferenceCells) {
    std::mt19937 random(2027);
    for (int round = 0; round < 3000; ++round) {
        const ColorCodeStyle style = round % 3 == 2 ? ColorCodeStyle::PCBoard : ColorCodeStyle::WildCat;
        std::string text;
        if (round % 2 == 0) {
            text = RandomText(random, style);
        } else {  // what the writer writes, then perhaps cut anywhere
            const std::vector<ScreenImage> pages = RandomPages(random, 1 + static_cast<int>(random() % 3));
            text = ReferenceEncode(pages, ScreenRectangle{}, style);
            if (random() % 3 == 0) text.resize(random() % (text.size() + 1));
        }
        const size_t maxPages = 1 + random() % 6;
        const uint8_t clear = static_cast<uint8_t>(random());
        const std::vector<ScreenImage> expected = ReferenceDecode(text, clear, maxPages, style);
        const std::vector<ScreenImage> got =
            DecodeScreenText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), clear, maxPages, style);
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (size_t page = 0; page < got.size(); ++page)
            for (int row = 0; row < 25; ++row)
                for (int column = 0; column < 80; ++column) {
                    const Cell a = got[page].Cells[row][column], b = expected[page].Cells[row][column];
                    ASSERT_TRUE(a.Character == b.Character && a.Attribute == b.Attribute)
                        << "round " << round << ", page " << page << ", cell " << row << "," << column;
                }
    }
}
