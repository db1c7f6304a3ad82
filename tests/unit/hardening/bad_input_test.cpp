// Input that must get a clear answer and lose nothing: a file far over the
// load cap, a binary file, a file that goes away between the listing and the
// open, a directory of ten thousand files, names that are not UTF-8.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "../files/files_test_support.h"
#include "core/status_line.h"
#include "files/file_command.h"
#include "pages/page_list.h"
#include "headless/headless.h"

namespace {

int ListLength() {
    int length = 0;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) ++length;
    return length;
}

// Every page of the drawing as the user has it: the current page is the one
// on the display.
std::vector<ScreenImage> Drawing() {
    std::vector<ScreenImage> pages;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next)
        pages.push_back(page == Editor.CurrentPage ? ScreenImage(platform::DisplayMemory) : *page->Buffer);
    return pages;
}

// Rows 0-23 alike on every page; with trimmed, the blanks at the end of each
// row (a space on black: the file leaves them out) count as spaces in 07.
bool SameDrawing(std::vector<ScreenImage> a, std::vector<ScreenImage> b, bool trimmed = false) {
    if (a.size() != b.size()) return false;
    for (auto* pages : {&a, &b})
        for (ScreenImage& page : *pages)
            for (int row = 0; row < 24 && trimmed; ++row)
                for (int column = 79; column >= 0; --column) {
                    Cell& cell = page.Cells[row][column];
                    if (cell.Character != ' ' || (cell.Attribute & 0x70) != 0) break;
                    cell.Attribute = 0x07;
                }
    for (size_t p = 0; p < a.size(); ++p)
        if (std::memcmp(&a[p].Cells[0][0], &b[p].Cells[0][0], sizeof(Cell) * 80 * 24) != 0) return false;
    return true;
}

// A key code no keyboard gives: where it stands in a script, the test's
// action runs instead of a key being read.
constexpr KeyCode kAction = 0x7FFF;

// Runs the keys with the action done when the script comes to kAction.
void RunKeysWithAction(std::vector<KeyCode> keys, const std::function<void()>& action,
                       const std::vector<std::string>& arguments = {}) {
    headless::ScriptedKeyHook = [&](KeyCode key) {
        if (key != kAction) return false;
        action();
        return true;
    };
    RunKeys(std::move(keys), arguments);
    headless::ScriptedKeyHook = nullptr;
}

void MakeSparseFile(const std::string& name, off_t size) {
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(ftruncate(descriptor, size), 0);
    close(descriptor);
}

off_t SizeOf(const std::string& name) {
    struct stat status;
    return stat(name.c_str(), &status) == 0 ? status.st_size : -1;
}

}  // namespace

using BadInputTest = FilesTest;

TEST_F(BadInputTest, AFileOverTheLimitIsRefusedUnread) {
    MakeSparseFile("huge.bbs", static_cast<off_t>(kMaxScreenFileBytes) + 1);
    WriteFile("small.bbs", "@4E@old\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<KeyCode> keys;  // after a drawing of two pages with "x" typed on page 2
        const char* fileName;       // afterwards
    };
    const std::vector<KeyCode> drawing = Script(Key::AltE, "a", "x");
    const auto then = [&drawing](std::vector<KeyCode> more) {
        std::vector<KeyCode> keys = drawing;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const Case cases[] = {
        {"chosen in the picker", {"small.bbs"}, then({Key::AltL, kPastUnsavedMessage, Key::Enter}), "small.bbs"},
        {"typed in the picker", {"small.bbs"}, then(Script(Key::AltL, kPastUnsavedMessage, "huge.bbs", Key::Enter)), "small.bbs"},
        {"named on the command line", {"huge.bbs"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool atStart = c.keys.empty();
        RunKeys(atStart ? std::vector<KeyCode>{} : drawing, {"small.bbs"});
        const ScreenImage before = Display();
        const std::vector<ScreenImage> pagesBefore = Drawing();

        size_t largest = 0;
        RunKeysFailingAllocations(
            [&largest](size_t bytes) {
                largest = std::max(largest, bytes);
                return false;
            },
            c.keys, c.arguments);
        EXPECT_EQ(RowText(23, 0, 31), "File Too Large (Over 1024 MiB) ");
        EXPECT_EQ(AttrAt(23, 0), 12);
        EXPECT_LT(largest, size_t{1} << 20) << "the file was not to be read at all";

        std::vector<KeyCode> keys = c.keys;
        keys.push_back(Key::Space);
        RunKeys(keys, c.arguments);
        EXPECT_STREQ(Editor.FileName, c.fileName);
        if (!atStart) {
            EXPECT_TRUE(SameImage(before, Display()));
            EXPECT_TRUE(SameDrawing(pagesBefore, Drawing()));
            EXPECT_EQ(Editor.PageNumber, 2);
        } else {
            EXPECT_EQ(Editor.PageCount, 1);
            EXPECT_EQ(RowText(0), std::string(80, ' '));
        }
        EXPECT_EQ(SizeOf("huge.bbs"), static_cast<off_t>(kMaxScreenFileBytes) + 1);
    }
}

TEST_F(BadInputTest, ABinaryFileLoadsInsideThePagesAndSavesBackWhole) {
    // Every byte value but zero and Ctrl-Z, ESC and lone CRs among them, in
    // lines of every length: pseudo-random, the same each run. A zero byte
    // ends the text, as Ctrl-Z does; what follows it is not read.
    std::string binary;
    uint32_t seed = 2024;
    while (binary.size() < 64 * 1024) {
        seed = seed * 1103515245 + 12345;
        if (const char byte = static_cast<char>(seed >> 23); byte != 0 && byte != 26) binary += byte;
    }
    for (int value = 1; value < 256; ++value)
        if (value != 26) binary += static_cast<char>(value);
    binary += std::string(1, '\0') + "after the zero byte";
    WriteFile("data.bin", binary);

    RunKeys({}, {"data.bin"});
    ASSERT_GT(Editor.PageCount, 1);
    EXPECT_EQ(Editor.PageCount, ListLength());
    EXPECT_EQ(Editor.PageNumber, 1);
    EXPECT_STREQ(Editor.FileName, "data.bin");
    // The status line stands on row 24: the file's text never reaches it.
    char pages[16];
    std::snprintf(pages, sizeof pages, "Pg 01,%02d", Editor.PageCount);
    EXPECT_NE(RowText(24).find(pages), std::string::npos) << RowText(24);
    const std::vector<ScreenImage> loaded = Drawing();
    for (const ScreenImage& page : loaded)
        for (int row = 0; row < 24; ++row)
            EXPECT_EQ(ImageRowText(page, row).find("after the zero"), std::string::npos);

    // Saved and loaded again, the drawing comes back cell for cell (but the
    // blanks the file leaves out), and saving that gives the same bytes.
    RunKeys(Script(Key::AltS, Key::CtrlEnter, Key::Backspace, Key::Backspace, Key::Backspace, "sv1", Key::Enter),
            {"data.bin"});
    ASSERT_TRUE(Exists("data.sv1"));
    EXPECT_EQ(ReadFile("data.bin"), binary);  // the original is not touched
    RunKeys(Script(Key::AltS, Key::CtrlEnter, Key::Backspace, "2", Key::Enter), {"data.sv1"});
    EXPECT_TRUE(SameDrawing(loaded, Drawing(), true));
    EXPECT_EQ(ReadFile("data.sv2"), ReadFile("data.sv1"));
}

TEST_F(BadInputTest, AFileThatGoesAwayAfterTheListing) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;  // kAction stands where the file is taken away
        std::function<void()> takeAway;
        const char* message;
    };
    const auto remove = [] { std::filesystem::remove("b.bbs"); };
    const auto becomeDirectory = [] {
        std::filesystem::remove("b.bbs");
        std::filesystem::create_directory("b.bbs");
    };
    const auto growPastTheCap = [] { ASSERT_EQ(truncate("b.bbs", static_cast<off_t>(kMaxScreenFileBytes) + 1), 0); };
    const Case cases[] = {
        {"deleted before Enter", Script(Key::AltL, kPastUnsavedMessage, Key::Right, kAction, Key::Enter), remove, "File Not Found"},
        {"deleted while the name is edited", Script(Key::AltL, kPastUnsavedMessage, Key::Right, Key::CtrlEnter, kAction, Key::Enter),
         remove, "File Not Found"},
        {"a directory now", Script(Key::AltL, kPastUnsavedMessage, Key::Right, kAction, Key::Enter), becomeDirectory, "File Not Found"},
        {"over the cap now", Script(Key::AltL, kPastUnsavedMessage, Key::Right, kAction, Key::Enter), growPastTheCap,
         kTooLargeMessage},
        {"deleted before the delete command's Enter", Script(Key::AltK, Key::Right, kAction, Key::Enter), remove,
         "File Not Found"},
    };
    const auto freshFiles = [] {
        std::filesystem::remove_all("b.bbs");
        WriteFile("a.bbs", "@4E@old\r\n");
        WriteFile("b.bbs", "@1F@new\r\n");
        WriteFile("c.bbs", "@1F@other\r\n");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshFiles();
        const std::vector<KeyCode> drawing = Script("Hi");
        RunKeys(drawing, {"a.bbs"});
        const ScreenImage before = Display();

        std::vector<KeyCode> keys = drawing;
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        RunKeysWithAction(keys, c.takeAway, {"a.bbs"});
        EXPECT_EQ(RowText(23, 0, static_cast<int>(std::strlen(c.message)) + 1), std::string(c.message) + " ");
        EXPECT_EQ(AttrAt(23, 0), 12);

        // A key takes the message away: the drawing and the other files are as they were.
        keys.push_back(Key::Space);
        freshFiles();
        RunKeysWithAction(keys, c.takeAway, {"a.bbs"});
        EXPECT_TRUE(SameImage(before, Display()));
        EXPECT_STREQ(Editor.FileName, "a.bbs");
        EXPECT_EQ(Editor.CursorColumn, 2);
        EXPECT_EQ(ReadFile("a.bbs"), "@4E@old\r\n");
        EXPECT_EQ(ReadFile("c.bbs"), "@1F@other\r\n");
    }
}

TEST_F(BadInputTest, APickerOfTenThousandFiles) {
    constexpr int kFiles = 10000;
    const auto name = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "F%05d", i);
        return std::string(text);
    };
    for (int i = 0; i < kFiles; ++i) {
        const int descriptor = open(name(i).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
    }
    WriteFile(name(kFiles - 1), "last\r\n");
    WriteFile(name(5000), "middle\r\n");

    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        std::string firstShown;  // row 2, column 0
        std::string selected;    // its name on row 24
    };
    // 126 names a screenful: the last screenful starts at 79 * 126 = 9954.
    const std::vector<KeyCode> toTheLast(79, Key::PgDn);
    const auto with = [](std::vector<KeyCode> keys, std::vector<KeyCode> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    const Case cases[] = {
        {"the first screenful", {}, "F00000", "F00000"},
        {"the last screenful", toTheLast, "F09954", "F09954"},
        {"PgDn on the last screenful", with(toTheLast, {Key::PgDn}), "F09954", "F09999"},
        {"back from the last", with(toTheLast, {Key::PgUp}), "F09828", "F09953"},
        {"Up from the top row goes back", with(toTheLast, {Key::Up}), "F09828", "F09953"},
        {"Right past a screenful's end", with(std::vector<KeyCode>(125, Key::Right), {Key::Right}), "F00126",
         "F00126"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto started = std::chrono::steady_clock::now();
        RunKeys(with({Key::AltL}, c.keys));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(seconds, 5.0);  // listed and paged through in well under a second when built plainly
        EXPECT_EQ(RowText(2, 0, 6), c.firstShown);
        EXPECT_EQ(RowText(24, 0, 7), c.selected + " ");
    }
    // The last screenful holds 46 names: 7 full rows and 4 on the eighth.
    RunKeys(with({Key::AltL}, toTheLast));
    EXPECT_EQ(RowText(9, 39, 6), "F09999");
    EXPECT_EQ(RowText(9, 52, 6), "      ");
    EXPECT_EQ(RowText(10, 0, 6), "      ");

    // Enter loads the one selected, far into the list.
    RunKeys(with({Key::AltL}, with(toTheLast, {Key::PgDn, Key::Enter})));
    EXPECT_STREQ(Editor.FileName, "F09999");
    EXPECT_EQ(RowText(0, 0, 5), "last ");
    // 5000 = 39 * 126 + 86: the 40th screenful, row 14 (86 / 6), column 2.
    std::vector<KeyCode> toTheMiddle(39, Key::PgDn);
    toTheMiddle.insert(toTheMiddle.end(), 14, Key::Down);
    toTheMiddle.insert(toTheMiddle.end(), {Key::Right, Key::Right, Key::Enter});
    RunKeys(with({Key::AltL}, toTheMiddle));
    EXPECT_STREQ(Editor.FileName, "F05000");
    EXPECT_EQ(RowText(0, 0, 7), "middle ");
}

TEST_F(BadInputTest, NamesThatAreNotUtf8AreDeletedByTheirBytes) {
    const std::string latin1 = "caf\xE9.bbs";     // not UTF-8: shown with a stand-in
    const std::string utf8 = "caf\xC3\xA9.bbs";   // the same name as a UTF-8 user would see it
    const std::string broken = "x\xC3(\xFF.bbs";  // a cut-short sequence and a byte never in UTF-8
    WriteFile(latin1, "latin\r\n");
    WriteFile(utf8, "utf\r\n");
    WriteFile(broken, "broken\r\n");
    RunKeys(Script(Key::AltL));
    // Sorted by bytes: C3 before E9 before x.
    EXPECT_EQ(RowText(2, 0, 8), "caf\x82.bbs");
    EXPECT_EQ(RowText(2, 13, 8), "caf\xFE.bbs");
    EXPECT_EQ(RowText(2, 26, 8), "x\xFE(\xFE.bbs");
    RunKeys(Script(Key::AltL, Key::Right, Key::Right, Key::Enter));
    EXPECT_STREQ(Editor.FileName, broken.c_str());
    EXPECT_EQ(RowText(0, 0, 6), "broken");

    RunKeys(Script(Key::AltK, Key::Right, Key::Enter, "y", Key::Enter));
    EXPECT_FALSE(Exists(latin1));
    EXPECT_EQ(ReadFile(utf8), "utf\r\n");
    EXPECT_EQ(ReadFile(broken), "broken\r\n");
}
