// ANSI art and PCBoard screens in the editor: opened from the command line
// and with ALT-L, edited, saved back by the name's ending with the SAUCE
// record kept, and iCE colours shown, toggled and saved.
#include "colour/colour_dialog.h"
#include "files_test_support.h"
#include "headless/headless.h"
#include "screen/video.h"

namespace {

// Three colours and the SGR the writer gives each.
struct ArtColor {
    uint8_t Attribute;
    const char* Sgr;
};
const ArtColor kArtColors[] = {
    {0x1E, "\x1b[0;1;33;44m"},    // yellow on blue
    {0x4F, "\x1b[0;1;37;41m"},    // bright white on red
    {0x9A, "\x1b[0;1;5;32;44m"},  // light green on blue with bit 7
};

// Rows "Row 00", "Row 01", ... in the three colours by turn, in the form a
// save writes, so that a save gives back the same bytes.
std::string ArtRows(int rows) {
    std::string art = "\x1b[0m";
    for (int row = 0; row < rows; ++row) {
        char text[24];
        std::snprintf(text, sizeof text, "Row %02d\r\n", row);
        art += std::string(kArtColors[row % 3].Sgr) + text;
    }
    return art + "\x1b[0m";
}

// A SAUCE record of our own, after the Ctrl-Z that ends the art.
std::string Sauce(const std::string& art, int width, int lines, bool ice) {
    std::string record(128, '\0');
    auto field = [&](size_t at, size_t size, const std::string& text) {
        for (size_t i = 0; i < size; ++i) record[at + i] = i < text.size() ? text[i] : ' ';
    };
    record.replace(0, 7, "SAUCE00");
    field(7, 35, "Fixture Title");
    field(42, 20, "An Author");
    field(62, 20, "A Group");
    field(82, 8, "19940704");
    for (int i = 0; i < 4; ++i) record[90 + i] = static_cast<char>((art.size() >> (8 * i)) & 0xFF);
    record[94] = 1;  // character data
    record[95] = 1;  // ANSI
    record[96] = static_cast<char>(width & 0xFF);
    record[97] = static_cast<char>(width >> 8);
    record[98] = static_cast<char>(lines & 0xFF);
    record[99] = static_cast<char>(lines >> 8);
    record[105] = ice ? 1 : 0;
    field(106, 22, "IBM VGA");
    return art + '\x1a' + record;
}

// A 160-column line: "L" and digits in the left half, "R" in the right.
std::string WideArt() {
    std::string art = "\x1b[0m";
    for (int row = 0; row < 2; ++row) art += std::string(80, 'L') + std::string(80, 'R');
    return Sauce(art, 160, 2, false);
}

// Every cell of the pages as ArtRows(rows) draws them, blank in 07 beyond.
void ExpectArtRows(int rows, int pages);

const ScreenImage& PageImage(int number) {
    const ScreenPage* page = &Editor.FirstPage;
    for (int i = 1; i < number; ++i) page = page->Next;
    return *page->Buffer;
}

void ExpectArtRows(int rows, int pages) {
    for (int page = 1; page <= pages; ++page)
        for (int row = 0; row < 24; ++row) {
            const int line = (page - 1) * 24 + row;
            char text[16] = "";
            if (line < rows) std::snprintf(text, sizeof text, "Row %02d", line);
            for (int column = 0; column < 80; ++column) {
                const Cell cell = PageImage(page).Cells[row][column];
                const bool inText = column < static_cast<int>(std::strlen(text));
                const Cell expected = inText ? Cell{static_cast<uint8_t>(text[column]), kArtColors[line % 3].Attribute}
                                             : Cell{' ', 7};
                ASSERT_TRUE(cell.Character == expected.Character && cell.Attribute == expected.Attribute)
                    << "page " << page << " row " << row << " column " << column;
            }
        }
}

// Row 23 as it stood when the key of the script at `index` (from 0, the
// title's key included) was read.
struct RowSeen {
    size_t Index;
    std::string Text;
};

void RunKeysSeeingRow23(RowSeen& seen, std::vector<KeyCode> keys, const std::vector<std::string>& arguments) {
    size_t count = 0;
    headless::ScriptedKeyHook = [&](KeyCode) {
        if (count++ == seen.Index) seen.Text = RowText(23);
        return false;
    };
    RunKeys(std::move(keys), arguments);
    headless::ScriptedKeyHook = nullptr;
}

// ALT-S under the proposed name, and yes to the overwrite question.
std::vector<KeyCode> SaveUnderTheSameName() { return Script(Key::AltS, Key::Enter, "y", Key::Enter); }

}  // namespace

using AnsiFileTest = FilesTest;

// Each fixture opened from the command line, checked page for page and cell
// for cell, then saved back under its name.
TEST_F(AnsiFileTest, FixturesOpenAndSaveBack) {
    struct Probe {
        int page, row, column;
        const char* text;
        int attribute;
    };
    struct Case {
        const char* name;
        std::string bytes;
        int pages;
        std::vector<Probe> probes;
        bool brightBackgrounds;
        bool sameBytesSaved;  // the save gives back the file byte for byte
        int artRows;          // the file holds ArtRows(artRows): every cell is checked; 0 for others
    };
    const std::string art25 = ArtRows(25), art50 = ArtRows(50), plain = ArtRows(3);
    const Case cases[] = {
        {"sauce25.ans", Sauce(art25, 80, 25, false), 2,
         {{1, 0, 0, "Row 00", 0x1E}, {1, 23, 0, "Row 23", 0x9A}, {2, 0, 0, "Row 24", 0x1E}, {2, 1, 0, "      ", 7}},
         false, true, 25},
        {"sauce50.ans", Sauce(art50, 80, 50, true), 3,
         {{1, 2, 0, "Row 02", 0x9A}, {2, 23, 0, "Row 47", 0x9A}, {3, 1, 0, "Row 49", 0x4F}, {3, 2, 0, "      ", 7}},
         true, true, 50},
        {"plain.ans", plain, 1, {{1, 1, 0, "Row 01", 0x4F}, {1, 2, 6, " ", 7}}, false, true, 3},
        {"SHOUT.ANS", plain, 1, {{1, 2, 0, "Row 02", 0x9A}}, false, true, 3},
        {"screen.pcb", PageOf({"@X1EHello @X4FPCB"}), 1, {{1, 0, 0, "Hello ", 0x1E}, {1, 0, 6, "PCB", 0x4F}}, false,
         true, 0},
        {"escapes.bbs", plain, 1, {{1, 0, 0, "Row 00", 0x1E}}, false, false, 3},
        {"sauce.bbs", Sauce("\x1b[0;1;37;41mX", 80, 1, true), 1, {{1, 0, 0, "X", 0x4F}}, true, false, 0},
        {"plain.bbs", PageOf({"@1E@Row@4F@X"}), 1, {{1, 0, 0, "Row", 0x1E}, {1, 0, 3, "X", 0x4F}}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        RunKeys({}, {c.name});
        ASSERT_EQ(Editor.PageCount, c.pages);
        for (const Probe& p : c.probes) {
            const ScreenImage& image = PageImage(p.page);
            EXPECT_EQ(ImageRowText(image, p.row, p.column, static_cast<int>(std::strlen(p.text))), p.text)
                << "page " << p.page << " row " << p.row;
            EXPECT_EQ(image.Cells[p.row][p.column].Attribute, p.attribute) << "page " << p.page << " row " << p.row;
        }
        if (c.artRows > 0) ExpectArtRows(c.artRows, c.pages);
        EXPECT_EQ(BrightBackgroundsShown(), c.brightBackgrounds);
        EXPECT_STREQ(Editor.FileName, c.name);
        // Nothing of an escape sequence on the drawing.
        for (int page = 1; page <= c.pages; ++page)
            for (int row = 0; row < 24; ++row) EXPECT_EQ(ImageRowText(PageImage(page), row).find('\x1b'), std::string::npos);

        RunKeys(SaveUnderTheSameName(), {c.name});
        if (c.sameBytesSaved) EXPECT_EQ(ReadFile(c.name), c.bytes);
        else EXPECT_EQ(ReadFile(c.name).find('\x1b'), std::string::npos);  // written as a WildCat file
    }
}

TEST_F(AnsiFileTest, WiderArtIsCutAndItsNameForgotten) {
    WriteFile("wide.ans", WideArt());
    RowSeen seen{1, ""};  // the key after the title's answers the message
    RunKeysSeeingRow23(seen, Script(Key::Space), {"wide.ans"});
    EXPECT_EQ(seen.Text.substr(0, 36), "Lines Wider Than 80 Columns Were Cut");
    EXPECT_EQ(RowText(0), std::string(80, 'L'));
    EXPECT_EQ(RowText(1), std::string(80, 'L'));
    EXPECT_EQ(RowText(23).find("Lines"), std::string::npos) << RowText(23);  // the message is gone
    EXPECT_STREQ(Editor.FileName, "");                        // a save must be given a name

    // Saved under a new name: 80 columns, the record kept with its width 80.
    RunKeys(Script(Key::Space, Key::AltS, "cut.ans", Key::Enter), {"wide.ans"});
    const std::string saved = ReadFile("cut.ans");
    ASSERT_GE(saved.size(), 129u);
    const std::string record = saved.substr(saved.size() - 128);
    EXPECT_EQ(record.substr(7, 13), "Fixture Title");
    EXPECT_EQ(static_cast<uint8_t>(record[96]) | static_cast<uint8_t>(record[97]) << 8, 80);
    // Two full rows, each ended by its wrap; nothing of the right halves.
    EXPECT_EQ(saved.substr(0, saved.size() - 129), "\x1b[0m" + std::string(160, 'L') + "\x1b[0m");
    EXPECT_EQ(ReadFile("wide.ans"), WideArt());
}

// Opened, two characters typed over row 0, saved, opened again: only the
// typed cells differ; the SAUCE record is the file's, its sizes up to date.
TEST_F(AnsiFileTest, LoadEditSaveChangesOnlyTheTypedCells) {
    const std::string original = Sauce(ArtRows(25), 80, 25, false);
    WriteFile("art.ans", original);
    RunKeys({}, {"art.ans"});
    std::vector<ScreenImage> before;
    for (int page = 1; page <= Editor.PageCount; ++page) before.push_back(PageImage(page));

    std::vector<KeyCode> keys = Script("XY");
    for (KeyCode key : SaveUnderTheSameName()) keys.push_back(key);
    RunKeys(keys, {"art.ans"});
    RunKeys({}, {"art.ans"});
    ASSERT_EQ(Editor.PageCount, 2);
    for (int page = 1; page <= 2; ++page)
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const Cell now = PageImage(page).Cells[row][column];
                const bool typed = page == 1 && row == 0 && column < 2;
                const Cell expected = typed ? Cell{static_cast<uint8_t>("XY"[column]), 15}
                                            : before[static_cast<size_t>(page - 1)].Cells[row][column];
                ASSERT_TRUE(now.Character == expected.Character && now.Attribute == expected.Attribute)
                    << "page " << page << " row " << row << " column " << column;
            }
    const std::string saved = ReadFile("art.ans");
    const std::string record = saved.substr(saved.size() - 128);
    EXPECT_EQ(record.substr(0, 90), original.substr(original.size() - 128, 90));  // title, author, group, date
    const size_t artSize = saved.size() - 129;
    EXPECT_EQ(static_cast<uint8_t>(record[90]) | static_cast<uint8_t>(record[91]) << 8, artSize);
    EXPECT_EQ(static_cast<uint8_t>(record[98]), 25);  // lines
}

TEST_F(AnsiFileTest, PickerOpensAnsiArt) {
    WriteFile("picked.ans", ArtRows(3));
    RunKeys(Script(Key::AltL, "picked.ans", Key::Enter));
    EXPECT_EQ(RowText(2, 0, 6), "Row 02");
    EXPECT_EQ(AttrAt(2, 0), 0x9A);
    EXPECT_STREQ(Editor.FileName, "picked.ans");
}

// ALT-G switches bit 7 between blink and a bright background, says which on
// row 23 until a key, and the colour dialog's toggle is named for it; a
// drawing saved as ANSI art with bright backgrounds carries the iCE flag.
TEST_F(AnsiFileTest, BrightBackgroundToggleAndItsSavedFlag) {
    struct Case {
        std::vector<KeyCode> keys;
        bool on;
        const char* row23;  // on row 23 while the next key is awaited
    } cases[] = {
        {Script(Key::AltG, Key::Space), true, "Bit 7 Shows Bright Backgrounds (iCE Colors)"},
        {Script(Key::AltG, Key::Space, Key::AltG, Key::Space), false, "Bit 7 Shows Blinking Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row23);
        RowSeen seen{c.keys.size(), ""};  // the last Space, which answers the last message
        RunKeysSeeingRow23(seen, c.keys, {});
        EXPECT_EQ(BrightBackgroundsShown(), c.on);
        EXPECT_EQ(seen.Text.substr(0, std::strlen(c.row23)), c.row23);
        EXPECT_EQ(RowText(23), std::string(80, ' '));
    }

    // The dialog's label for F5.
    RunKeys(Script(Key::AltG, Key::Space, Key::AltA));
    EXPECT_EQ(RowText(17, 20, 9), "Bright Bg");
    RunKeys(Script(Key::AltA));
    EXPECT_EQ(RowText(17, 20, 9), "Blink    ");

    // Saved with the flag, though the drawing had no record; read back on.
    RunKeys(Script(Key::AltG, Key::Space, "ice", Key::AltS, "ice.ans", Key::Enter));
    std::string saved = ReadFile("ice.ans");
    ASSERT_GE(saved.size(), 129u);
    EXPECT_EQ(saved.substr(saved.size() - 128, 7), "SAUCE00");
    EXPECT_EQ(saved[saved.size() - 128 + 105] & 1, 1);
    RunKeys({}, {"ice.ans"});
    EXPECT_TRUE(BrightBackgroundsShown());
    // Switched off and saved again: the flag goes, the record stays.
    RunKeys(Script(Key::AltG, Key::Space, Key::AltS, Key::Enter, "y", Key::Enter), {"ice.ans"});
    saved = ReadFile("ice.ans");
    EXPECT_EQ(saved.substr(saved.size() - 128, 7), "SAUCE00");
    EXPECT_EQ(saved[saved.size() - 128 + 105] & 1, 0);
    // A drawing without a record and without bright backgrounds gets none.
    RunKeys(Script("plain", Key::AltS, "plain.ans", Key::Enter));
    EXPECT_EQ(ReadFile("plain.ans").find("SAUCE"), std::string::npos);
    // A screen file loaded after iCE art blinks again.
    WriteFile("screen.bbs", PageOf({"@9F@x"}));
    RunKeys(Script(Key::AltL, "screen.bbs", Key::Enter), {"ice.ans"});
    EXPECT_FALSE(BrightBackgroundsShown());
}

// Save Block writes the block's rectangle as art when the name ends in .ans.
TEST_F(AnsiFileTest, SaveBlockAsAnsiArt) {
    WriteFile("art.ans", ArtRows(3));
    // Mark rows 0-1, columns 0-2 and save them.
    RunKeys(Script(Key::AltB, Key::Space, Key::Down, Key::Right, Key::Right, Key::Space, "s", "part.ans", Key::Enter),
            {"art.ans"});
    EXPECT_EQ(ReadFile("part.ans"), std::string("\x1b[0m") + kArtColors[0].Sgr + "Row\r\n" + kArtColors[1].Sgr +
                                        "Row\r\n\x1b[0m");
}

// A file that cannot be read leaves the drawing as it was.
TEST_F(AnsiFileTest, UnreadableArtLeavesTheDrawing) {
    WriteFile("art.ans", ArtRows(3));
    platform::FileFailureHook = [](platform::FileStep step, const std::string&) {
        return step == platform::FileStep::Read ? EIO : 0;
    };
    RunKeys(Script("keep", Key::AltL, "art.ans", Key::Enter, Key::Space));
    platform::FileFailureHook = nullptr;
    EXPECT_EQ(RowText(0, 0, 4), "keep");
    EXPECT_STREQ(Editor.FileName, "");
}

// With bright backgrounds the Blink toggle is named "Bright Bg": a click on
// any of its letters toggles bit 7; without them the cells after "Blink" are
// empty space.
TEST_F(AnsiFileTest, AClickOnBrightBgTogglesBit7) {
    struct Case {
        const char* name;
        std::vector<KeyCode> before;
        int textColor;
    } cases[] = {
        {"bright backgrounds", Script(Key::AltG, Key::Space), 0x8F},
        {"blink", {}, 0x0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KeyCode> keys = c.before;
        for (KeyCode key : Script(Key::AltA, headless::Click(17, 27), Key::Esc)) keys.push_back(key);
        RunKeys(keys);
        EXPECT_EQ(Editor.TextColor, c.textColor);
    }
}
