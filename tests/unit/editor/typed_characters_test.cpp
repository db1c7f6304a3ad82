// Characters the terminal sends beyond ASCII, on the drawing; the terminal
// layer's notices on the message line; entry fields reading their keys as
// text (where ALT as bit 7 gives way to the characters).
#include <gtest/gtest.h>

#include "platform/terminal_notice.h"
#include "screen/palette.h"
#include "test_support.h"

TEST(TypedOnTheDrawing, CharactersBeyondAsciiAndTheControlGlyphsAreThePcsOwn) {
    Editor.TextColor = 15;
    RunKeys({130, 176, 201, 255, Key::TypedGlyph + 1, Key::TypedGlyph + 13, Key::TypedGlyph + 127, 'a',
             Key::TypedGlyph + 40});
    const int expected[] = {130, 176, 201, 255, 1, 13, 127, 'a'};
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(CharAt(0, column), expected[column]) << column;
        EXPECT_EQ(AttrAt(0, column), 15) << column;
    }
    EXPECT_EQ(CharAt(0, 8), ' ');  // no glyph of that code: nothing typed
    EXPECT_EQ(Editor.CursorColumn, 8);
    EXPECT_EQ(Editor.CursorRow, 0);
}

// A notice posted before the main loop starts is shown once, on row 23 in
// the error colour, until a key, which is not taken as a command; the same
// text posted again is not shown again.
TEST(TerminalNotices, ShownOnceUntilAKey) {
    std::string shownAtKey;
    int keysRead = 0;
    headless::ScriptedKeyHook = [&](KeyCode) {
        if (++keysRead == 1) platform::PostTerminalNotice("Some Notice");  // during the title
        if (keysRead == 2) shownAtKey = RowText(23, 0, 11);
        if (keysRead == 3) platform::PostTerminalNotice("Some Notice");
        return false;
    };
    RunKeys({'q', 'x', 'y'});
    headless::ScriptedKeyHook = nullptr;
    EXPECT_EQ(shownAtKey, "Some Notice");
    EXPECT_EQ(RowText(0, 0, 3), "xy ");  // q only dismissed the notice
    EXPECT_EQ(RowText(23, 0, 11), std::string(11, ' '));
    EXPECT_EQ(platform::TakeTerminalNotice(), "");
}

TEST(TerminalNotices, ALaterOneShowsAfterTheKeyThatBroughtIt) {
    int keysRead = 0;
    std::string shownAtKey;
    headless::ScriptedKeyHook = [&](KeyCode) {
        ++keysRead;
        if (keysRead == 2) platform::PostTerminalNotice("Later Notice");  // as the key 'a' is read
        if (keysRead == 3) shownAtKey = RowText(23, 0, 12);
        return false;
    };
    RunKeys({'a', 'q', 'b'});
    headless::ScriptedKeyHook = nullptr;
    EXPECT_EQ(shownAtKey, "Later Notice");
    EXPECT_EQ(AttrAt(23, 0), Editor.ClearColor);
    EXPECT_EQ(RowText(0, 0, 3), "ab ");
}

// Every key an entry field reads, it reads as text; the main loop and the
// menus do not.
TEST(TextEntry, EntryFieldsReadTheirKeysAsText) {
    std::vector<bool> asText;
    headless::ScriptedKeyHook = [&](KeyCode) {
        asText.push_back(platform::InTextEntry());
        return false;
    };
    RunKeys({'a', Key::AltS, 'n', Key::Esc, 'b'});
    headless::ScriptedKeyHook = nullptr;
    // The title, a, ALT-S: the main loop; n, Esc: the field; b: the main loop.
    EXPECT_EQ(asText, (std::vector<bool>{false, false, false, true, true, false}));
}
