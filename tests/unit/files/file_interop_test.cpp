// The files of other programs and of modern ANSI artists in the editor: read
// as the converter reads them, their SAUCE records and end-of-file marks
// kept, NUL cells saved as spaces, and ANSI art saved for the target chosen
// at the save prompt.
#include "codec/format_registry.h"
#include "files/ansi_file.h"
#include "files_test_support.h"
#include "headless/headless.h"

namespace {

const ScreenImage& PageImage(int number) {
    const ScreenPage* page = &Editor.FirstPage;
    for (int i = 1; i < number; ++i) page = page->Next;
    return *page->Buffer;
}

// A SAUCE record of character data of the file type given, 128 bytes.
std::string SauceRecordOf(uint8_t fileType, const std::string& title) {
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record.replace(7, 35, std::string(35, ' '));
    record.replace(7, title.size(), title);
    record.replace(82, 8, "19950101");
    record[94] = 1, record[95] = static_cast<char>(fileType), record[96] = 80;
    return record;
}

std::string Lines24(const std::string& first) {
    std::string text = first + "\r\n";
    for (int row = 1; row < 24; ++row) text += "\r\n";
    return text;
}

// Row 23 as it stood when the key of the script at `index` (from 0, the
// title's key included) was read.
std::string Row23AtKey(size_t index, std::vector<KeyCode> keys, const std::vector<std::string>& arguments) {
    size_t count = 0;
    std::string seen;
    headless::ScriptedKeyHook = [&](KeyCode) {
        if (count++ == index) seen = RowText(23);
        return false;
    };
    RunKeys(std::move(keys), arguments);
    headless::ScriptedKeyHook = nullptr;
    return seen;
}

}  // namespace

using FileInteropTest = FilesTest;

// The editor and the converter read each file alike, page for page and cell
// for cell, whatever its name says.
TEST_F(FileInteropTest, TheEditorReadsEveryFileAsTheConverterDoes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string row0;  // what row 0 shows
    } cases[] = {
        {"p.bbs", "@X1FHello\r\n", "Hello"},
        {"p.txt", "@X1FHello\r\n", "Hello"},
        {"w.pcb", "@1F@Hello\r\n", "Hello"},
        {"a.bbs", "\x1b[1;31mHello\r\n", "Hello"},
        {"w.bbs", "@1F@Hi\r\n\x1a" + SauceRecordOf(1, "Mine"), "Hi"},
        {"z.bbs", Lines24("@1F@line") + "\x1a", "line"},
        {"osc.ans", "Hi \x1b]8;;http://x.org\aLink\x1b]8;;\a end\r\n", "Hi Link end"},
        {"bright.ans", "\x1b[91mA\x1b[31mB\x1b[39mC\x1b[0m \x1b[101mD\x1b[41mE\x1b[49mF\r\n", "ABC DEF"},
        {"utf8.ans", "\xe2\x96\x88\xe2\x96\x80\xe2\x96\x84 caf\xc3\xa9\r\n", "\xdb\xdf\xdc caf\x82"},
        {"n.ans", std::string("A\0B\r\nsecond line\r\n", 18), std::string("A\0B", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        RunKeys({}, {c.name});
        const std::optional<Format> format =
            DetectFormat(c.name, {reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()}, std::nullopt);
        ASSERT_TRUE(format.has_value());
        Drawing drawing;
        std::string error;
        ASSERT_TRUE(ReadDrawing(*format, c.bytes, drawing, error)) << error;
        ASSERT_EQ(static_cast<size_t>(Editor.PageCount), drawing.Images.size());
        for (int page = 1; page <= Editor.PageCount; ++page)
            for (int row = 0; row < 24; ++row)
                for (int column = 0; column < 80; ++column) {
                    const Cell a = PageImage(page).Cells[row][column];
                    const Cell b = drawing.Images[static_cast<size_t>(page - 1)].Cells[row][column];
                    ASSERT_TRUE(a.Character == b.Character && a.Attribute == b.Attribute)
                        << "page " << page << " row " << row << " column " << column;
                }
        EXPECT_EQ(ImageRowText(PageImage(1), 0, 0, static_cast<int>(c.row0.size())), c.row0);
        EXPECT_STREQ(Editor.FileName, c.name);
    }
}

TEST_F(FileInteropTest, AScreenFileKeepsItsSauceRecordOnSave) {
    const std::string record = SauceRecordOf(1, "Board Menu");
    const std::string comments = "COMNT" + std::string("for the board") + std::string(64 - 13, ' ');
    std::string withComments = record;
    withComments[104] = 1;
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"menu.bbs", Lines24("@1F@Menu")},
                                     std::pair<std::string, std::string>{"menu.pcb", Lines24("@X1FMenu")}}) {
        SCOPED_TRACE(name);
        WriteFile(name, text + '\x1a' + comments + withComments);
        RunKeys(Script(Key::AltS, Key::Enter, "y", Key::Enter), {name});
        EXPECT_EQ(Editor.PageCount, 1);
        EXPECT_EQ(RowText(0, 0, 5), "Menu ");
        EXPECT_EQ(RowText(1, 0, 5), "     ");  // nothing of the record drawn
        std::string expected = withComments;
        expected[90] = static_cast<char>(text.size()), expected[98] = 24;
        if (name == "menu.pcb") expected[95] = 4;  // the record's type follows the file: a PCBoard screen
        EXPECT_EQ(ReadFile(name), text + '\x1a' + comments + expected);
    }
    // A file without one gets none.
    WriteFile("plain.bbs", Lines24("@1F@Menu"));
    RunKeys(Script(Key::AltS, Key::Enter, "y", Key::Enter), {"plain.bbs"});
    EXPECT_EQ(ReadFile("plain.bbs"), Lines24("@1F@Menu"));
}

TEST_F(FileInteropTest, ANulCellIsSavedAsASpaceAndEverythingAfterItKept) {
    WriteFile("n.ans", std::string("A\0B\r\nsecond line\r\n", 18));
    RunKeys(Script(Key::AltS, Key::Backspace, Key::Backspace, Key::Backspace, "bbs", Key::Enter), {"n.ans"});
    EXPECT_EQ(ReadFile("n.bbs"), "@07@A B\r\nsecond line\r\n" + Lines24("").substr(4));
    RunKeys({}, {"n.bbs"});
    EXPECT_EQ(RowText(0, 0, 3), "A B");
    EXPECT_EQ(RowText(1, 0, 11), "second line");
}

TEST_F(FileInteropTest, A24LineScreenWithCtrlZOrATrailingCodeStaysOnePage) {
    for (const std::string& tail : {std::string("\x1a"), std::string("@07@")}) {
        SCOPED_TRACE(tail);
        WriteFile("z.bbs", Lines24("@1F@line") + tail);
        RunKeys(Script(Key::AltS, Key::Enter, "y", Key::Enter), {"z.bbs"});
        EXPECT_EQ(Editor.PageCount, 1);
        EXPECT_EQ(ReadFile("z.bbs"), Lines24("@1F@line"));  // 24 lines, not 48
    }
}

TEST_F(FileInteropTest, AnsiArtGoesBackAsItCameAndF2ChoosesAnotherTarget) {
    const std::string full(80, 'x');
    // Code page art whose full rows end by the wrap; UTF-8 art with CR LF
    // after them: each saved back as it came.
    const std::string dos = "\x1b[0m" + full + "y\r\n\x1b[0m";
    const std::string utf8 = "\x1b[0m" + full + "\r\n\xe2\x96\x88\r\n\x1b[0m";
    for (const auto& [name, art] : {std::pair<std::string, std::string>{"dos.ans", dos},
                                    std::pair<std::string, std::string>{"modern.ans", utf8}}) {
        SCOPED_TRACE(name);
        WriteFile(name, art);
        RunKeys(Script(Key::AltS, Key::Enter, "y", Key::Enter), {name});
        EXPECT_EQ(ReadFile(name), art);
    }
    // F2 at the proposed name: DOS with CR LF after the full row.
    WriteFile("dos.ans", dos);
    EXPECT_EQ(Row23AtKey(3, Script(Key::AltS, Key::F2, Key::Enter, "y", Key::Enter), {"dos.ans"}).substr(52, 21),
              "F2 ANSI: DOS, CR LF  ");
    EXPECT_EQ(ReadFile("dos.ans"), "\x1b[0m" + full + "\r\ny\r\n\x1b[0m");
    // F2 in a typed name, twice: UTF-8 with CR LF. (The editor starts with
    // the DOS form; these runs share one process, so it is set back here.)
    AnsiSaveTarget = AnsiTarget{};
    RunKeys(Script(full.c_str(), Key::AltS, "new.ans", Key::F2, Key::F2, Key::Enter));
    EXPECT_EQ(ReadFile("new.ans"), "\x1b[0m\x1b[0;97;40m" + full + "\r\n\x1b[0m");
    EXPECT_EQ(AnsiSaveTarget.LineEnds, AnsiLineEnds::CrLf);
    EXPECT_TRUE(AnsiSaveTarget.Utf8);
    // The prompt shows the target for a drawing loaded from ANSI art only.
    WriteFile("s.bbs", "@1F@x\r\n");
    EXPECT_EQ(Row23AtKey(2, Script(Key::AltS, Key::Esc), {"s.bbs"}).substr(30), std::string(50, ' '));
    EXPECT_EQ(Row23AtKey(2, Script(Key::AltS, Key::Esc), {"dos.ans"}).substr(52, 20), "F2 ANSI: DOS, CR LF ");
}

TEST_F(FileInteropTest, Utf8ArtWithCharactersThePcLacksIsToldAndItsNameForgotten) {
    WriteFile("euro.ans", "5 \xe2\x82\xac and \xe2\x82\xac\r\n");
    EXPECT_EQ(Row23AtKey(1, Script(Key::Space), {"euro.ans"}).substr(0, 41), "2 Characters Without A PC Form Shown As ?");
    EXPECT_EQ(RowText(0, 0, 9), "5 ? and ?");
    EXPECT_STREQ(Editor.FileName, "");  // a save cannot put the question marks over the file
}

// F2 in the load picker reads the file in the format chosen, over what its
// content shows; in the list and in a typed name alike.
TEST_F(FileInteropTest, F2InTheLoadPickerChoosesTheFormatToReadIn) {
    // Escapes in a WildCat file: as its content shows, ANSI art (the code is
    // text in 07); read as a WildCat screen, the code is a colour and ESC a
    // character; as a PCBoard screen, all of it is text in 0F.
    WriteFile("a.bbs", "@1F@\x1b[31mX\r\n");
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        char first;       // the character at (0, 0)
        int attribute;    // and its colour
        const char* row23;  // row 23's end when the load key is read
    } cases[] = {
        {"as the content shows", Script(Key::AltL, Key::Enter), '@', 0x07, " selection above   "},
        {"F2 once: WildCat", Script(Key::AltL, Key::F2, Key::Enter), 27, 0x1F, "F2 Read As: WildCat"},
        {"F2 twice in a typed name: PCBoard", Script(Key::AltL, "a.bbs", Key::F2, Key::F2, Key::Enter), '@', 0x0F,
         "F2 Read As: PCBoard"},
        {"F2 four times: back to the content", Script(Key::AltL, Key::F2, Key::F2, Key::F2, Key::F2, Key::Enter), '@',
         0x07, " selection above   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string row23 = Row23AtKey(c.keys.size(), c.keys, {});
        EXPECT_EQ(row23.substr(61), c.row23);
        EXPECT_EQ(CharAt(0, 0), static_cast<uint8_t>(c.first));
        EXPECT_EQ(AttrAt(0, 0), c.attribute);
    }
}
