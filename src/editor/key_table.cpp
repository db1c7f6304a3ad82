#include "editor/key_table.h"

#include <iterator>

#include "block/block_command.h"
#include "colour/bright_backgrounds.h"
#include "colour/colour_dialog.h"
#include "core/cursor.h"
#include "core/draw_modes.h"
#include "core/status_line.h"
#include "dos/dos_commands.h"
#include "draw/fill_command.h"
#include "draw/mirror_keys.h"
#include "draw/pixel_tools.h"
#include "draw/shape_command.h"
#include "editor/mouse_command.h"
#include "editor/quick_help.h"
#include "files/file_command.h"
#include "files/save_command.h"
#include "fonts/lettering_command.h"
#include "macros/macro_command.h"
#include "pages/clear_screen.h"
#include "pages/history.h"
#include "pages/page_list.h"
#include "screen/video.h"

namespace {

// The actions that take more than one call.

void Backspace() {
    if (PixelKey(Key::Backspace)) return;
    if (Editor.CursorColumn == 0) return;  // no move to the row above
    Editor.CursorColumn -= 1;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    DeleteMirrored();
}

void MoveTo(int row, int column) {
    Editor.CursorRow = row;
    Editor.CursorColumn = column;
    SetCursor(row, column);
    ShowPosition();
}

void NextRow() {
    if (PixelKey(Key::Enter)) return;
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

// The keys that work on pixels while half-block pixels are on (PixelKey),
// and as ever without them.
// With the pen down the arrows of one stroke are one step of undo, up to
// the first other key (Tab lifting the pen, ALT-V, a typed character...).
void Arrow(KeyCode key, void (*move)()) {
    if (Tools.Pixels && Tools.Pen) JoinStepToRun();
    if (PixelKey(key)) return;
    move();
    ShowPosition();
}
void Up() { Arrow(Key::Up, CursorUp); }
void Down() { Arrow(Key::Down, CursorDown); }
void Left() { Arrow(Key::Left, CursorLeft); }
void Right() { Arrow(Key::Right, CursorRight); }
void Delete() { if (!PixelKey(Key::Del)) DeleteMirrored(); }
void PenKey() { PixelKey(Key::Tab); }
void Typed(KeyCode key) { if (!PixelKey(key)) TypeMirrored(key); }

constexpr UndoScope Step = UndoScope::Step;

// After a command that changes what the status line shows, the whole line is
// drawn again; after every other key the main loop redraws the position.
// The quick help lists the rows of each group in this order.
constexpr KeyCommand kKeyTable[] = {
    // The commands, as the quick help lists them.
    {Key::AltA, ListedCommand("ALT-A", "Change Text Color"), Step, [] { SelectColor(false); DrawStatusLine(); }},
    {Key::AltB, ListedCommand("ALT-B", "Block Commands"), Step, BlockCommand},
    {Key::AltC, ListedCommand("ALT-C", "Clear Screen"), Step,
     [] { ClearScreenCommand(); ClearScreen(); SaveCurrentPage(); DrawStatusLine(); }},
    {Key::AltD, ListedCommand("ALT-D", "Set Default Clear Screen Color"), Step, [] { SelectColor(true); }},
    {Key::AltE, ListedCommand("ALT-E", "Page Commands"), Step, [] { PageCommands(); DrawStatusLine(); }},
    {Key::AltH, ListedCommand("ALT-H", "Display Quick Help"), Step, QuickHelp},
    {Key::AltI, ListedCommand("ALT-I", "Insert Line"), Step, InsertRow},
    {Key::AltK, ListedCommand("ALT-K", "Delete a File"), Step, [] { FileCommand(true); }},
    {Key::AltL, ListedCommand("ALT-L", "Load File"), Step, [] { FileCommand(false); DrawStatusLine(); }},
    {Key::AltO, ListedCommand("ALT-O", "Change Drive/Dir"), Step, ChangeDirectoryCommand},
    {Key::AltP, ListedCommand("ALT-P", "Paste Cut Block"), Step, PasteClipboard},
    {Key::AltS, ListedCommand("ALT-S", "Save Screen to File"), Step, [] { SaveCommand(0, 0, 23, 79); }},
    {Key::AltT, ListedCommand("ALT-T", "Run Dos Command"), Step, [] { RunDosCommand(); DrawStatusLine(); }},
    {Key::AltU, ListedCommand("ALT-U", "Use Color Under Cursor"), Step, TakeColorUnderCursor},
    {Key::AltW, ListedCommand("ALT-W", "Insert WildCat Macro"), Step, MacroCommand},
    {Key::AltX, ListedCommand("ALT-X", "Exit Tessela"), Step, ExitCommand},
    {Key::AltY, ListedCommand("ALT-Y", "Delete Line"), Step, DeleteRow},
    {Key::AltZ, ListedCommand("ALT-Z", "Shell to DOS"), Step, ShellCommand},
    {Key::AltG, ListedCommand("ALT-G", "Blink or Bright Backgrounds"), Step, ToggleBrightBackgrounds},
    {Key::AltF, ListedCommand("ALT-F", "Flood Fill"), Step, FillCommand},
    {Key::AltM, ListedCommand("ALT-M", "Cycle Mirror Mode"), Step, CycleMirror},
    {Key::AltR, ListedCommand("ALT-R", "Draw Line, Box or Ellipse"), Step, ShapeCommand},
    {Key::AltV, ListedCommand("ALT-V", "Half-Block Pixels On/Off"), Step, TogglePixels},
    {Key::AltN, ListedCommand("ALT-N", "Big Letters in a TheDraw Font"), Step, [] { LetteringCommand(); DrawStatusLine(); }},
    {Key::CtrlZ, ListedCommand("CTRL-Z", "Undo"), UndoScope::NotAStep, UndoCommand},
    {Key::CtrlY, ListedCommand("CTRL-Y", "Redo"), UndoScope::NotAStep, RedoCommand},

    // The movement and page keys at the foot of the help.
    {Key::PgUp, ListedKey("PgUp", "Place Cursor at Row 1 Column 1"), Step, [] { MoveTo(0, 0); }},
    {Key::PgDn, ListedKey("PgDn", "Place Cursor at Row 24 Column 80"), Step, [] { MoveTo(23, 79); }},
    {Key::Home, ListedKey("HOME", "Place Cursor at Start of Line"), Step, [] { MoveTo(Editor.CursorRow, 0); }},
    {Key::End, ListedKey("END ", "Place Cursor at End of Line"), Step, [] { MoveTo(Editor.CursorRow, 79); }},
    {KeyRun{Key::AltF1, Key::AltF10}, ListedKey("ALT F1-F10", "Select Character Sets 1-10"), Step,
     [](KeyCode key) { Editor.CharacterSet = key - Key::AltF1; ShowCharacterSet(); }},
    {Key::CtrlEnd, ListedKey("CTRL-END", "Delete to End of Line"), Step, ClearToEndOfRow},
    // The same for terminals without Ctrl-End (the Linux console).
    {Key::CtrlK, kNotListed, Step, ClearToEndOfRow},
    {Key::CtrlPgUp, ListedKey("CTRL-PGUP", "Previous Page (if multi page)"), Step,
     [] { SaveCurrentPage(); PreviousPage(); DrawStatusLine(); }},
    {Key::CtrlPgDn, ListedKey("CTRL-PGDN", "Next Page (if multi page)"), Step,
     [] { SaveCurrentPage(); NextPage(); DrawStatusLine(); }},

    // Keys the help does not list.
    {KeyRun{32, 126}, kNotListed, Step, Typed},
    // Characters beyond ASCII that the terminal sends (é, ░, ╔, and the
    // glyphs of the control codes such as ☺) are typed as the PC's own.
    {KeyRun{128, 255}, kNotListed, Step, Typed},
    {KeyRun{Key::TypedGlyph + 1, Key::TypedGlyph + 127}, kNotListed, Step, [](KeyCode key) {
         if (const int character = TypedCharacter(key); character > 0) Typed(character);
     }},
    {KeyRun{Key::F1, Key::F10}, kNotListed, Step,
     [](KeyCode key) { TypeMirrored(CharacterSetTable[Editor.CharacterSet][key - Key::F1]); }},
    {Key::Backspace, kNotListed, Step, Backspace},
    {Key::Enter, kNotListed, Step, NextRow},
    {Key::CtrlEnter, kNotListed, Step, NextRow},
    {Key::Up, kNotListed, Step, Up},
    {Key::Down, kNotListed, Step, Down},
    {Key::Left, kNotListed, Step, Left},
    {Key::Right, kNotListed, Step, Right},
    {Key::Ins, kNotListed, Step, ToggleInsert},
    {Key::Del, kNotListed, Step, Delete},
    {Key::Tab, kNotListed, Step, PenKey},  // the pen with pixels on; else Tab, Shift-Tab and Esc do nothing
    {Key::ShiftTab, kNotListed, Step, nullptr},
    {Key::Esc, kNotListed, Step, nullptr},
    {Key::Mouse, kNotListed, Step, MouseCommand},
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
