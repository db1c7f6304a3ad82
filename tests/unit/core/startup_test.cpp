#include "test_support.h"

#include <cstring>

#include "editor/main_loop.h"
#include "platform/memory.h"

TEST(StartUp, TitleScreenWaitsForAKey) {
    auto result = headless::RunEditor({}, {});
    EXPECT_FALSE(result.Exited);
    EXPECT_EQ(RowText(0, 32, 7), "Tessela");
    EXPECT_EQ(AttrAt(0, 32), 15);
    EXPECT_EQ(RowText(5, 29, 12), "Release 1.00");
    EXPECT_EQ(AttrAt(5, 29), 12);
    EXPECT_EQ(RowText(24, 23, 25), "Press Any Key to Continue");
    EXPECT_EQ(AttrAt(24, 23), 143);
    // The way in and out: key names in white, their texts in yellow.
    EXPECT_EQ(RowText(12), std::string(28, ' ') + "ALT-H Help   ALT-X Exit" + std::string(29, ' '));
    for (int column : {28, 32, 41, 45}) EXPECT_EQ(AttrAt(12, column), 15) << column;
    for (int column : {34, 37, 47, 50}) EXPECT_EQ(AttrAt(12, column), 14) << column;
    EXPECT_EQ(AttrAt(10, 10), 15);  // the title is cleared in white
    EXPECT_EQ(platform::HardwareCursor.StartLine, 32);
}

TEST(StartUp, DefaultsAfterTheTitle) {
    RunKeys({});
    EXPECT_EQ(Editor.CursorRow, 0);
    EXPECT_EQ(Editor.CursorColumn, 0);
    EXPECT_EQ(Editor.TextColor, 15);
    EXPECT_EQ(Editor.ClearColor, 7);
    EXPECT_EQ(Editor.CharacterSet, 0);
    EXPECT_EQ(Editor.InsertMode, 0);
    EXPECT_EQ(Editor.CursorStartLine, 6);
    EXPECT_EQ(Editor.CursorEndLine, 7);
    EXPECT_EQ(Editor.PageNumber, 1);
    EXPECT_EQ(Editor.PageCount, 1);
    EXPECT_EQ(Editor.CurrentPage, &Editor.FirstPage);
    EXPECT_STREQ(Editor.FileName, "");
    EXPECT_EQ(RowText(0), std::string(80, ' '));
    EXPECT_EQ(AttrAt(0, 0), 7);
    EXPECT_EQ(platform::HardwareCursor.Row, 0);
    EXPECT_EQ(platform::HardwareCursor.Column, 0);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
}

TEST(StartUp, FirstPageAllocationFailureEndsWithStatusOne) {
    headless::ResetEditor();
    headless::ResetRecords();
    headless::SetKeys({Key::Space});
    platform::AllocationFailureHook = [](size_t bytes) { return bytes == sizeof(ScreenImage); };
    char name[] = "tessela";
    char* argv[] = {name, nullptr};
    int status = -1;
    try {
        MainLoop(1, argv);
    } catch (const headless::ProgramExited& exit) {
        status = exit.Status;
    }
    platform::AllocationFailureHook = nullptr;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(headless::StandardOutput(), "Unable to allocate initial screen buffer\n");
}

TEST(MainLoop, IgnoredKeysChangeOnlyThePositionField) {
    // 128-255 are typed now: characters the terminal sends beyond ASCII.
    std::vector<KeyCode> ignored{Key::Esc, Key::Tab, Key::ShiftTab, 1, 7, 11, 12, 14, 31, 127, 3, 26, 28,
                                 Key::TypedGlyph, Key::TypedGlyph + 32, Key::TypedGlyph + 126};
    RunKeys({});
    ScreenImage before;
    std::memcpy(&before, &platform::DisplayMemory, sizeof before);
    RunKeys(ignored);
    EXPECT_EQ(std::memcmp(&before, &platform::DisplayMemory, sizeof before), 0);
    EXPECT_EQ(Editor.CursorRow, 0);
    EXPECT_EQ(Editor.CursorColumn, 0);
}
