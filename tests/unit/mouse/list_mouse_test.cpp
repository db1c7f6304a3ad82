// The mouse in the file picker and the macro list: a click selects, a second
// click on the same entry chooses, the wheel moves the selection.
#include <cstdio>

#include "../files/files_test_support.h"
#include "macros/macro_table.h"

using headless::Click;
using headless::MouseKey;
using headless::Release;

namespace {

KeyCode Wheel(bool up) { return MouseKey(up ? MouseAction::WheelUp : MouseAction::WheelDown, -1, 10, 10); }

}  // namespace

using PickerMouse = FilesTest;

TEST_F(PickerMouse, AClickSelectsAndASecondClickOnItLoadsIt) {
    for (int i = 0; i < 14; ++i) {
        char name[16], text[16];
        std::snprintf(name, sizeof name, "F%02d", i);
        std::snprintf(text, sizeof text, "file %02d\r\n", i);
        WriteFile(name, text);
    }
    // Entries stand 6 to a row from row 2, 13 columns apart; F08 is row 3,
    // column 26.
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;
        const char* Selected;  // the name on row 24 while the picker is up, or
        const char* Loaded;    // the first row of the drawing once it loaded
    } cases[] = {
        {"a click selects", {Click(3, 28), Release(3, 28)}, "F08", nullptr},
        {"a second click loads", {Click(3, 28), Release(3, 28), Click(3, 27), Release(3, 27)}, nullptr, "file 08"},
        {"a click on the first entry only selects it", {Click(2, 0)}, "F00", nullptr},
        {"a click on another entry between", {Click(3, 28), Click(2, 13), Click(3, 28)}, "F08", nullptr},
        {"a key between the clicks", {Click(3, 28), Key::Right, Key::Left, Click(3, 28)}, "F08", nullptr},
        {"the gap between slots and the rows below", {Click(3, 12), Click(20, 0), Click(0, 5)}, "F00", nullptr},
        {"past the last entry", {Click(4, 40)}, "F00", nullptr},
        {"the wheel down: a row", {Wheel(false)}, "F06", nullptr},
        {"the wheel down, then up", {Wheel(false), Wheel(false), Wheel(true)}, "F06", nullptr},
        {"a click, then ENTER", {Click(3, 0), Key::Enter}, nullptr, "file 06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RunKeys(Script(Key::AltL) + c.Keys);
        if (c.Selected != nullptr) {
            EXPECT_EQ(RowText(24, 0, 4), std::string(c.Selected) + " ");
            EXPECT_EQ(RowText(0, 0, 4), "Use ");  // still the picker
        } else {
            EXPECT_EQ(RowText(0, 0, 7), c.Loaded);
        }
    }
}

TEST(MacroListMouse, AClickMovesTheBarAndASecondClickInserts) {
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;
        int Entry;      // the entry inserted, or -1 when the list is still up
    } cases[] = {
        {"a second click inserts", {Click(4, 10), Release(4, 10), Click(4, 40), Release(4, 40)}, 3},
        {"a click on the bar's first entry only moves there", {Click(1, 5)}, -1},
        {"a click, then ENTER", {Click(6, 5), Key::Enter}, 5},
        {"the frame is no entry", {Click(4, 0), Click(4, 0), Key::Enter}, 0},
        {"the wheel moves the bar", {Wheel(false), Wheel(false), Key::Enter}, 2},
        {"after scrolling, the rows show later entries",
         {Key::PgDn, Key::PgDn, Click(2, 5), Click(2, 5)}, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RunKeys(Script(Key::AltW) + c.Keys);
        if (c.Entry < 0) {
            EXPECT_EQ(RowText(0, 30, 16), "\xB5 WildCat Macros");
        } else {
            const std::string name = MacroTable[c.Entry].Name;
            EXPECT_EQ(RowText(0, 0, static_cast<int>(name.size())), name);
        }
    }
}
