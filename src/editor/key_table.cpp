#include "editor/key_table.h"

#include <iterator>

#include "block/block_command.h"
#include "colour/bright_backgrounds.h"
#include "colour/colour_dialog.h"
#include "core/cursor.h"
#include "core/status_line.h"
#include "dos/dos_commands.h"
#include "editor/mouse_command.h"
#include "editor/quick_help.h"
#include "files/file_command.h"
#include "files/save_command.h"
#include "macros/macro_command.h"
#include "pages/clear_screen.h"
#include "pages/history.h"
#include "pages/page_list.h"
#include "screen/video.h"

namespace {

// The actions that take more than one call.

void Backspace() {
    if (Editor.CursorColumn == 0) return;  // no move to the row above
    Editor.CursorColumn -= 1;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    DeleteChar(79, Editor.ClearColor);
}

void MoveTo(int row, int column) {
    Editor.CursorRow = row;
    Editor.CursorColumn = column;
    SetCursor(row, column);
    ShowPosition();
}

void NextRow() {
    Editor.CursorColumn = 0;
    CursorDown();
    ShowPosition();
}

void TakeColorUnderCursor() {
    int character = 0;
    ReadCell(character, Editor.TextColor);  // the blink bit comes along
    ShowColor();
}

void SaveCurrentPage() { SaveScreen(*Editor.CurrentPage->Buffer); }

constexpr UndoScope Page = UndoScope::ShownPage;
constexpr UndoScope Drawing = UndoScope::WholeDrawing;

// After a command that changes what the status line shows, the whole line is
// drawn again; after every other key the main loop redraws the position.
// The quick help lists the rows of each group in this order.
constexpr KeyCommand kKeyTable[] = {
    // The commands, as the quick help lists them.
    {Key::AltA, ListedCommand("ALT-A", "Change Text Color"), Drawing, [] { SelectColor(false); DrawStatusLine(); }},
    {Key::AltB, ListedCommand("ALT-B", "Block Commands"), Drawing, BlockCommand},
    {Key::AltC, ListedCommand("ALT-C", "Clear Screen"), Drawing,
     [] { ClearScreenCommand(); ClearScreen(); SaveCurrentPage(); DrawStatusLine(); }},
    {Key::AltD, ListedCommand("ALT-D", "Set Default Clear Screen Color"), Drawing, [] { SelectColor(true); }},
    {Key::AltE, ListedCommand("ALT-E", "Page Commands"), Drawing, [] { PageCommands(); DrawStatusLine(); }},
    {Key::AltH, ListedCommand("ALT-H", "Display Quick Help"), Drawing, QuickHelp},
    {Key::AltI, ListedCommand("ALT-I", "Insert Line"), Page, InsertRow},
    {Key::AltK, ListedCommand("ALT-K", "Delete a File"), Drawing, [] { FileCommand(true); }},
    {Key::AltL, ListedCommand("ALT-L", "Load File"), Drawing, [] { FileCommand(false); DrawStatusLine(); }},
    {Key::AltO, ListedCommand("ALT-O", "Change Drive/Dir"), Drawing, ChangeDirectoryCommand},
    {Key::AltP, ListedCommand("ALT-P", "Paste Cut Block"), Drawing, PasteClipboard},
    {Key::AltS, ListedCommand("ALT-S", "Save Screen to File"), Drawing, [] { SaveCommand(0, 0, 23, 79); }},
    {Key::AltT, ListedCommand("ALT-T", "Run Dos Command"), Drawing, [] { RunDosCommand(); DrawStatusLine(); }},
    {Key::AltU, ListedCommand("ALT-U", "Use Color Under Cursor"), Page, TakeColorUnderCursor},
    {Key::AltW, ListedCommand("ALT-W", "Insert WildCat Macro"), Drawing, MacroCommand},
    {Key::AltX, ListedCommand("ALT-X", "Exit Tessela"), Drawing, ExitCommand},
    {Key::AltY, ListedCommand("ALT-Y", "Delete Line"), Page, DeleteRow},
    {Key::AltZ, ListedCommand("ALT-Z", "Shell to DOS"), Drawing, ShellCommand},
    {Key::AltG, ListedCommand("ALT-G", "Blink or Bright Backgrounds"), Drawing, ToggleBrightBackgrounds},

    // The movement and page keys at the foot of the help.
    {Key::PgUp, ListedKey("PgUp", "Place Cursor at Row 1 Column 1"), Page, [] { MoveTo(0, 0); }},
    {Key::PgDn, ListedKey("PgDn", "Place Cursor at Row 24 Column 80"), Page, [] { MoveTo(23, 79); }},
    {Key::Home, ListedKey("HOME", "Place Cursor at Start of Line"), Page, [] { MoveTo(Editor.CursorRow, 0); }},
    {Key::End, ListedKey("END ", "Place Cursor at End of Line"), Page, [] { MoveTo(Editor.CursorRow, 79); }},
    {KeyRun{Key::AltF1, Key::AltF10}, ListedKey("ALT F1-F10", "Select Character Sets 1-10"), Page,
     [](KeyCode key) { Editor.CharacterSet = key - Key::AltF1; ShowCharacterSet(); }},
    {Key::CtrlEnd, ListedKey("CTRL-END", "Delete to End of Line"), Page, ClearToEndOfRow},
    {Key::CtrlPgUp, ListedKey("CTRL-PGUP", "Previous Page (if multi page)"), Drawing,
     [] { SaveCurrentPage(); PreviousPage(); DrawStatusLine(); }},
    {Key::CtrlPgDn, ListedKey("CTRL-PGDN", "Next Page (if multi page)"), Drawing,
     [] { SaveCurrentPage(); NextPage(); DrawStatusLine(); }},

    // Keys the help does not list.
    {KeyRun{32, 126}, kNotListed, Page, [](KeyCode key) { TypeChar(key); }},
    {KeyRun{Key::F1, Key::F10}, kNotListed, Page,
     [](KeyCode key) { TypeChar(CharacterSetTable[Editor.CharacterSet][key - Key::F1]); }},
    {Key::Backspace, kNotListed, Page, Backspace},
    {Key::Enter, kNotListed, Page, NextRow},
    {Key::CtrlEnter, kNotListed, Page, NextRow},
    {Key::Up, kNotListed, Page, [] { CursorUp(); ShowPosition(); }},
    {Key::Down, kNotListed, Page, [] { CursorDown(); ShowPosition(); }},
    {Key::Left, kNotListed, Page, [] { CursorLeft(); ShowPosition(); }},
    {Key::Right, kNotListed, Page, [] { CursorRight(); ShowPosition(); }},
    {Key::Ins, kNotListed, Page, ToggleInsert},
    {Key::Del, kNotListed, Page, [] { DeleteChar(79, Editor.ClearColor); }},
    {Key::Tab, kNotListed, Page, nullptr},  // Tab, Shift-Tab and Esc do nothing
    {Key::ShiftTab, kNotListed, Page, nullptr},
    {Key::Esc, kNotListed, Page, nullptr},
    {Key::Mouse, kNotListed, Drawing, MouseCommand},
    {Key::CtrlZ, kNotListed, UndoScope::NotAStep, UndoCommand},
    {Key::CtrlY, kNotListed, UndoScope::NotAStep, RedoCommand},
};

}  // namespace

void KeyCommand::Run(KeyCode key) const {
    if (Action != nullptr) Action();
    else if (ActionOfKey != nullptr) ActionOfKey(key);
}

std::span<const KeyCommand> KeyTable() { return kKeyTable; }

const KeyCommand* CommandOfKey(KeyCode key) {
    for (const KeyCommand& command : kKeyTable)
        if (command.Covers(key)) return &command;
    return nullptr;
}
