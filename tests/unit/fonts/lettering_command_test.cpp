// ALT-N through the main loop: the font list from the font directories,
// lettering by keys at the cursor, the bell, Backspace, undo, the mouse.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include "../block/block_test_support.h"
#include "codec/tdf_font.h"
#include "font_text.h"

using namespace blocktest;

namespace {

namespace fs = std::filesystem;

const char* const kBundle = R"(font Blocky block 1
char H
|█ █|
|█▀█|
char i
|▄|
|█|
font Hue colour 0
colour r 4C
colour y 0E
char A
|▄▀▄|yry|
|█▀█|rrr|
)";

const char* const kOutline = R"(font Line outline 2
char O
|EAF|
|C D|
|KBL|
)";

void WriteFont(const fs::path& path, const char* text) {
    std::vector<TdfFont> fonts;
    std::string error, bytes;
    ASSERT_TRUE(ParseFontText(text, fonts, error)) << error;
    ASSERT_TRUE(WriteFontFile(fonts, bytes, error)) << error;
    std::ofstream(path, std::ios::binary) << bytes;
}

// A directory of its own for each test, the current one while it runs, with
// the user's font directory in it: data/tessela/fonts holds line.tdf (the
// outline font), the current directory test.tdf (a bundle of two), a broken
// font file and a file that is not a font.
class FontDirectories : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        directory_ = previous_ / ("fonts-" + std::to_string(++count_));
        fs::create_directories(directory_);
        fs::current_path(directory_);
        const char* data = std::getenv("XDG_DATA_HOME");
        savedData_ = data ? std::optional<std::string>(data) : std::nullopt;
        setenv("XDG_DATA_HOME", (directory_ / "data").c_str(), 1);
        MakeFiles();
    }
    // The files as above, whatever the directory held before.
    void MakeFiles() {
        for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) fs::remove_all(entry.path());
        fs::create_directories("data/tessela/fonts");
        WriteFont("data/tessela/fonts/line.tdf", kOutline);
        WriteFont("test.tdf", kBundle);
        std::ofstream("broken.TDF") << "\x13TheDraw FONTS file\x1a\x55\xaa";
        std::ofstream("notes.txt") << "not a font";
    }
    void TearDown() override {
        fs::current_path(previous_);
        if (savedData_) setenv("XDG_DATA_HOME", savedData_->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    fs::path previous_, directory_;
    std::optional<std::string> savedData_;
    static inline int count_ = 0;
};

// To (row, column) from the top left corner, where the editor starts.
std::vector<KeyCode> Goto(int row, int column) {
    std::vector<KeyCode> keys;
    for (int r = 0; r < row; ++r) keys.push_back(Key::Down);
    for (int c = 0; c < column; ++c) keys.push_back(Key::Right);
    return keys;
}

// ALT-N, the font on list row `row` (1 the outline font, 2 Blocky, 3 Hue).
std::vector<KeyCode> Choose(int row) {
    std::vector<KeyCode> keys{Key::AltN};
    for (int r = 1; r < row; ++r) keys.push_back(Key::Down);
    keys.push_back(Key::Enter);
    return keys;
}

std::vector<std::string> Rows(int top, int left, int rows, int columns) {
    std::vector<std::string> text;
    for (int row = top; row < top + rows; ++row) text.push_back(RowText(row, left, columns));
    return text;
}

}  // namespace

TEST_F(FontDirectories, TheListShowsEveryFontWithAPreview) {
    RunKeys({Key::AltN});
    EXPECT_EQ(RowText(0, 31, 17), "\xB5 TheDraw Fonts \xC6");
    // The user's directory first, then the current one; a bundle's fonts
    // one a row; the broken file and the other file are not listed.
    EXPECT_EQ(RowText(1, 2, 45), "Line          outline  3 rows    line.tdf    ");
    EXPECT_EQ(RowText(2, 2, 45), "Blocky        block    2 rows    test.tdf    ");
    EXPECT_EQ(RowText(3, 2, 45), "Hue           colour   2 rows    test.tdf #2 ");
    EXPECT_EQ(RowText(4, 2, 45), std::string(45, ' '));
    EXPECT_EQ(AttrAt(1, 2), 0x7F);  // the highlight
    EXPECT_EQ(AttrAt(1, 16), 0x7E);
    EXPECT_EQ(AttrAt(2, 2), 0x1F);
    EXPECT_EQ(AttrAt(2, 16), 0x1E);
    // The preview: the outline font's O in the outline style, in the text colour.
    EXPECT_EQ(RowText(12, 3, 17), " Outline Style 0 ");
    EXPECT_EQ(Rows(13, 2, 3, 4), (std::vector<std::string>{"\xDA\xC4\xBF ", "\xB3 \xB3 ", "\xC0\xC4\xD9 "}));
    EXPECT_EQ(AttrAt(13, 2), 0x0F);
    // Down moves the highlight and the preview follows it.
    RunKeys({Key::AltN, Key::Down});
    EXPECT_EQ(AttrAt(1, 2), 0x1F);
    EXPECT_EQ(AttrAt(2, 2), 0x7F);
    EXPECT_EQ(Rows(13, 2, 2, 6), (std::vector<std::string>{"\xDB \xDB \xDC ", "\xDB\xDF\xDB \xDB "}));
    EXPECT_EQ(RowText(12, 3, 17), std::string(17, '\xC4'));  // no style line for a block font
}

// The first font file left out is named on the frame's bottom line with the
// reader's reason, cut after a whole word when it is long.
TEST_F(FontDirectories, TheListNamesAFontFileLeftOut) {
    // The text runs from column 2 to 77 at most; the frame's corners and a
    // line cell on either side stay.
    const std::string corner = "\xC8\xCD", end = "\xCD\xBC";
    struct Case {
        const char* what;
        std::function<void()> files;  // changes to the fixture's files
        std::string bottom;           // screen row 23, all 80 columns
    };
    const Case cases[] = {
        {"the broken file beside the good ones", [] {},
         corner + " Font File Unreadable: broken.TDF (font 1 its header is cut short by the..) " + end},
        {"every file read", [] { fs::remove("broken.TDF"); }, corner + std::string(76, '\xCD') + end},
        {"a reason that fits whole",
         [] {
             fs::remove("broken.TDF");
             std::ofstream("x.tdf") << std::string("\x13TheDraw FONTS file\x1a\0", 21);
         },
         corner + " Font File Unreadable: x.tdf (the font file holds no fonts) " + std::string(16, '\xCD') + end},
        {"the user's directory comes first, the others are counted",
         [] { std::ofstream("data/tessela/fonts/empty.tdf"); },
         corner + " Font Files Unreadable: empty.tdf And 1 More (not a TheDraw font file..) " + std::string(3, '\xCD') +
             end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFiles();
        c.files();
        RunKeys({Key::AltN});
        EXPECT_EQ(RowText(23, 0, 80), c.bottom);
        EXPECT_EQ(AttrAt(23, 1), 0x1F);  // the frame
        if (c.bottom[3] == 'F') {
            EXPECT_EQ(AttrAt(23, 3), 0x0C);  // the message, as errors are shown
        }
        // The note stays while the list is moved through.
        RunKeys({Key::AltN, Key::Down});
        EXPECT_EQ(RowText(23, 0, 80), c.bottom);
    }
}

TEST_F(FontDirectories, LetteringByKeys) {
    const std::string H0 = "\xDB \xDB", H1 = "\xDB\xDF\xDB";  // H's two rows
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;  // after the font is chosen, the cursor at (2, 5)
        std::vector<std::string> rows;  // rows 2 on, columns 5 on
        int cursorRow, cursorColumn;  // after ESC
        int bells;
    };
    const Case cases[] = {
        {"letters one spacing apart", {'H', 'i'}, {H0 + " \xDC  ", H1 + " \xDB  "}, 2, 11, 0},
        {"a letter the font lacks rings the bell", {'H', 'x', 'i'}, {H0 + " \xDC  ", H1 + " \xDB  "}, 2, 11, 1},
        // Characters beyond ASCII, as the keyboard gives them: e acute, a
        // shade block and the smiley (a control code's glyph).
        {"a character beyond ASCII rings the bell", {'H', 0x82, 0xB0, Key::TypedGlyph + 1, 'i'},
         {H0 + " \xDC  ", H1 + " \xDB  "}, 2, 11, 3},
        {"a space is the space width", {'H', ' ', 'i'}, {H0 + "   \xDC", H1 + "   \xDB"}, 2, 13, 0},
        {"Enter goes to the next line of letters at the starting column", {'H', Key::Enter, 'i', 'i'},
         {H0 + "    ", H1 + "    ", "\xDC \xDC    ", "\xDB \xDB    "}, 4, 9, 0},
        {"Backspace takes the last letter back", {'H', 'i', Key::Backspace, 'H'},
         {H0 + " " + H0, H1 + " " + H1}, 2, 13, 0},
        {"Backspace takes a new line back", {'H', Key::Enter, Key::Backspace, 'i'},
         {H0 + " \xDC  ", H1 + " \xDB  ", "       "}, 2, 11, 0},
        {"Backspace with nothing to take back rings", {Key::Backspace, 'i'}, {"\xDC      ", "\xDB      "}, 2, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunKeys(Goto(2, 5) + Choose(2) + c.keys);
        EXPECT_EQ(RowText(24, 0, 20), "Lettering in Blocky:");  // while the keys last
        RunKeys(Goto(2, 5) + Choose(2) + c.keys + std::vector<KeyCode>{Key::Esc});
        EXPECT_EQ(Rows(2, 5, static_cast<int>(c.rows.size()), static_cast<int>(c.rows[0].size())), c.rows);
        EXPECT_EQ(AttrAt(2, 5), 0x0F);  // the text colour
        EXPECT_EQ(AttrAt(2, 8), 0x07);  // the spacing is not drawn
        EXPECT_EQ(Editor.CursorRow, c.cursorRow);
        EXPECT_EQ(Editor.CursorColumn, c.cursorColumn);
        EXPECT_EQ(headless::BellCount(), c.bells);
        EXPECT_NE(RowText(24, 0, 13), "Lettering in ");  // the status line is back
    }
}

TEST_F(FontDirectories, TheEdgesOfThePage) {
    // At column 77 an H fits (77-79); the next letter would start at 81.
    RunKeys(Goto(2, 77) + Choose(2) + Script("Hi", Key::Esc));
    EXPECT_EQ(RowText(2, 77, 3), "\xDB \xDB");
    EXPECT_EQ(headless::BellCount(), 1);
    // At column 78 an H does not fit, an i does.
    RunKeys(Goto(2, 78) + Choose(2) + Script("Hi", Key::Esc));
    EXPECT_EQ(RowText(2, 77, 3), " \xDC ");
    EXPECT_EQ(headless::BellCount(), 1);
    // On row 23 a letter two rows tall would run off the foot of the page.
    RunKeys(Goto(23, 0) + Choose(2) + Script("H", Key::Esc));
    EXPECT_EQ(RowText(23, 0, 3), "   ");
    EXPECT_EQ(headless::BellCount(), 1);
}

TEST_F(FontDirectories, AWholeLetteringRunIsOneUndoStep) {
    RunKeys(Script("ab") + Goto(0, 0) + Choose(2) + Script("HiH", Key::Backspace, Key::Enter, "i", Key::Esc));
    const std::vector<std::string> lettered{"\xDB \xDB \xDC", "\xDB\xDF\xDB \xDB", "\xDC    ", "\xDB    "};
    // Typing "ab" moved the cursor to column 2; the letters start there.
    EXPECT_EQ(Rows(0, 2, 4, 5), lettered);
    EXPECT_EQ(RowText(0, 0, 2), "ab");
    RunFromHere({Key::CtrlZ});
    EXPECT_EQ(Rows(0, 0, 4, 7), (std::vector<std::string>{"ab     ", "       ", "       ", "       "}));
    RunFromHere({Key::CtrlY});
    EXPECT_EQ(Rows(0, 2, 4, 5), lettered);
    RunFromHere({Key::CtrlZ, Key::CtrlZ});
    EXPECT_EQ(RowText(0, 0, 7), "a      ");  // the next step back is the typing of b
}

TEST_F(FontDirectories, ColourAndOutlineFonts) {
    RunKeys(Choose(3) + Script("AA", Key::Esc));
    EXPECT_EQ(RowText(0, 0, 7), "\xDC\xDF\xDC\xDC\xDF\xDC ");
    EXPECT_EQ(AttrAt(0, 0), 0x0E);
    EXPECT_EQ(AttrAt(0, 1), 0x4C);
    EXPECT_EQ(AttrAt(1, 5), 0x4C);
    // Right twice in the list: style 2 doubles the bottom lines, and the
    // next ALT-N keeps the style.
    RunKeys({Key::AltN, Key::Right, Key::Right, Key::Enter, 'O', Key::Esc});
    EXPECT_EQ(Rows(0, 0, 3, 3), (std::vector<std::string>{"\xDA\xC4\xBF", "\xB3 \xB3", "\xD4\xCD\xBE"}));
    RunKeys({Key::AltN});
    EXPECT_EQ(RowText(12, 3, 17), " Outline Style 2 ");
    RunKeys({Key::AltN, Key::Left, Key::Left, Key::Enter, 'O', Key::Esc});
    EXPECT_EQ(RowText(2, 0, 3), "\xC0\xC4\xD9");
}

TEST_F(FontDirectories, TheMouseInTheList) {
    // A click on Blocky selects it, a second click chooses it.
    RunKeys({Key::AltN, headless::Click(2, 10), headless::Release(2, 10)});
    EXPECT_EQ(AttrAt(2, 2), 0x7F);
    EXPECT_EQ(RowText(0, 31, 17), "\xB5 TheDraw Fonts \xC6");
    RunKeys({Key::AltN, headless::Click(2, 10), headless::Release(2, 10), headless::Click(2, 10), 'i', Key::Esc});
    EXPECT_EQ(RowText(0, 0, 2), "\xDC ");
    // A click below the fonts does nothing; the wheel moves the selection.
    RunKeys({Key::AltN, headless::Click(8, 10), headless::MouseKey(MouseAction::WheelDown, 0, 5, 5), Key::Enter, 'i', Key::Esc});
    EXPECT_EQ(RowText(0, 0, 2), "\xDC ");
}

TEST_F(FontDirectories, EscLeavesTheDrawingAsItWas) {
    RunKeys(Script("ab", Key::AltN, Key::Down, Key::Esc));
    EXPECT_EQ(RowText(0, 0, 3), "ab ");
    EXPECT_EQ(Editor.CursorColumn, 2);
    RunFromHere({Key::CtrlZ});  // the typing of b is the last step
    EXPECT_EQ(RowText(0, 0, 3), "a  ");
}

TEST_F(FontDirectories, NoFonts) {
    fs::remove("test.tdf");
    fs::remove("data/tessela/fonts/line.tdf");
    RunKeys({Key::AltN});
    EXPECT_EQ(RowText(23, 0, 20), "No Whole Fonts Found");  // the broken one is still there
    fs::remove("broken.TDF");
    RunKeys({Key::AltN});
    EXPECT_EQ(RowText(23, 0, 15), "No Fonts Found ");
    RunKeys({Key::AltN, Key::Space});
    EXPECT_EQ(RowText(23, 0, 15), std::string(15, ' '));
}
