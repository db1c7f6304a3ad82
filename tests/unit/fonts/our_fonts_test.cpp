// The fonts that come with the program, as the build made them: the
// characters each has, and the outline font's letters closed, every line of
// a letter running on into a line of its own kind, so that each outline
// style draws them without a gap or a join of two kinds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "codec/tdf_font.h"

namespace {

// The lines that leave a part of an outline, by direction, and the kind of
// each (the part that draws it: A, B, C or D).
struct Arms {
    char Up = 0, Down = 0, Left = 0, Right = 0;
};
const std::map<char, Arms> kArms = {
    {'A', {0, 0, 'A', 'A'}}, {'B', {0, 0, 'B', 'B'}}, {'C', {'C', 'C', 0, 0}}, {'D', {'D', 'D', 0, 0}},
    {'E', {0, 'C', 0, 'A'}}, {'F', {0, 'D', 'A', 0}}, {'G', {0, 'D', 0, 'B'}}, {'H', {0, 'C', 'B', 0}},
    {'I', {'D', 0, 0, 'A'}}, {'J', {'C', 0, 'A', 0}}, {'K', {'C', 0, 0, 'B'}}, {'L', {'D', 0, 'B', 0}},
    {'M', {'C', 'C', 'A', 0}}, {'N', {'D', 'D', 0, 'B'}},
};

Arms ArmsOf(char part) {
    const auto found = kArms.find(part);
    return found == kArms.end() ? Arms{} : found->second;
}

// The letter's rows as text, padded to its width.
std::vector<std::string> Picture(const Glyph& glyph) {
    std::vector<std::string> rows;
    for (int r = 0; r < glyph.Height; ++r) {
        std::string row(static_cast<size_t>(glyph.Width), ' ');
        if (r < static_cast<int>(glyph.Rows.size()))
            for (size_t c = 0; c < glyph.Rows[r].size(); ++c) row[c] = static_cast<char>(glyph.Rows[r][c].Character);
        rows.push_back(row);
    }
    return rows;
}

char At(const std::vector<std::string>& rows, int row, int column) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
        column >= static_cast<int>(rows[row].size()))
        return ' ';
    return rows[row][column];
}

// The first line of a letter that does not run on into one of its kind
// ("row,column"), or "". The sides of a counter may end on the letter's top
// line (A) above or its bottom line (B) below: four rows leave no room for
// a stroke of two lines there.
std::string OpenLine(const std::vector<std::string>& rows) {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const Arms arms = ArmsOf(rows[r][c]);
            const char up = At(rows, r - 1, c), down = At(rows, r + 1, c);
            const bool closed = (!arms.Up || ArmsOf(up).Down == arms.Up || up == 'A') &&
                                (!arms.Down || ArmsOf(down).Up == arms.Down || down == 'B') &&
                                (!arms.Left || ArmsOf(At(rows, r, c - 1)).Right == arms.Left) &&
                                (!arms.Right || ArmsOf(At(rows, r, c + 1)).Left == arms.Right);
            if (!closed) return std::to_string(r) + "," + std::to_string(c);
        }
    return "";
}

Glyph GlyphOf(const std::vector<std::string>& rows) {
    Glyph glyph{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows) {
        glyph.Rows.emplace_back();
        for (const char c : row) glyph.Rows.back().push_back(Cell{static_cast<uint8_t>(c), 0});
    }
    return glyph;
}

TdfFont ReadBuiltFont(const std::string& name) {
    std::ifstream file(std::string(TESSELA_BUILT_FONTS) + "/" + name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const FontFileRead read = ReadFontFile(bytes);
    EXPECT_EQ(read.Error, "") << name;
    return read.Fonts.empty() ? TdfFont{} : read.Fonts[0];
}

}  // namespace

TEST(OurFonts, TheCharactersEachHas) {
    const std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string block = "!#'()*+,-./" + letters.substr(0, 10) + ":=?" + letters.substr(10);
    EXPECT_EQ(ReadBuiltFont("tessela.tdf").Characters(), block);
    EXPECT_EQ(ReadBuiltFont("tessela-fire.tdf").Characters(), block);
    EXPECT_EQ(ReadBuiltFont("tessela-outline.tdf").Characters(), ",-." + letters);
}

TEST(OurFonts, TheCheckFindsAnOpenLine) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        const char* open;
    };
    const Case cases[] = {
        {"a closed box", {"EAF", "KBL"}, ""},
        {"a counter's sides on the top and bottom lines", {"EAAF", "CDCD", "KBBL"}, ""},
        {"a line that ends in the air", {"EAA", "KBL"}, "0,2"},
        {"a corner on a line of the other kind", {"EBF", "KBL"}, "0,0"},
        {"a left edge that runs into a right edge", {"EF", "DD", "KL"}, "0,0"},
        {"a side that runs out of the letter", {"EF", "CD"}, "1,0"},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenLine(Picture(GlyphOf(c.rows))), c.open) << c.what;
}

TEST(OurFonts, EveryOutlineLetterIsClosed) {
    const TdfFont font = ReadBuiltFont("tessela-outline.tdf");
    EXPECT_EQ(font.Type, FontType::Outline);
    EXPECT_EQ(font.Height(), 4);
    for (const char character : font.Characters()) {
        const Glyph& glyph = *font.GlyphFor(static_cast<uint8_t>(character));
        EXPECT_EQ(glyph.Height, 4) << character;
        EXPECT_EQ(OpenLine(Picture(glyph)), "") << "the letter " << character;
    }
}
