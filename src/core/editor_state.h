// The editor's one global record and the record types every subsystem shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One character position: a code page 437 character, then its colour.
struct Cell {
    uint8_t Character;  // code page 437 code, 0-255
    uint8_t Attribute;  // PC colour: bits 0-3 foreground, 4-6 background, 7 blink
};
static_assert(sizeof(Cell) == 2);

// A colour attribute is passed around as an int whose low byte is the PC
// attribute byte.
using Attribute = int;

constexpr int kScreenRows = 25;     // rows 0-23 drawing surface, row 24 status line
constexpr int kScreenColumns = 80;
constexpr int kLastDrawingRow = 23;
constexpr int kStatusRow = 24;

// 25 rows of 80 cells, row-major: the byte layout of the display memory, so
// whole screens and rectangles move with plain copies.
struct ScreenImage {
    Cell Cells[kScreenRows][kScreenColumns];  // [row][column]
};
static_assert(sizeof(ScreenImage) == 4000);

// One page of a drawing; the pages form a doubly linked list from FirstPage.
struct ScreenPage {
    ScreenPage* Next = nullptr;    // the following page, or none
    ScreenPage* Prev = nullptr;    // the preceding page, or none
    ScreenImage* Buffer = nullptr; // the page's saved screen (4000 bytes)
};

// A key as ReadKey returns it: 1-255 for a key that gives a character, 256 +
// the PC scan code for one that gives none. Never 0.
using KeyCode = int;

namespace Key {
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode CtrlEnter = 10;  // line feed
constexpr KeyCode Enter = 13;
constexpr KeyCode CtrlY = 25;  // redo
constexpr KeyCode CtrlZ = 26;  // undo
constexpr KeyCode Esc = 27;
constexpr KeyCode Space = 32;
constexpr KeyCode ShiftTab = 271;
constexpr KeyCode AltQ = 272;
constexpr KeyCode AltW = 273;
constexpr KeyCode AltE = 274;
constexpr KeyCode AltR = 275;
constexpr KeyCode AltT = 276;
constexpr KeyCode AltY = 277;
constexpr KeyCode AltU = 278;
constexpr KeyCode AltI = 279;
constexpr KeyCode AltO = 280;
constexpr KeyCode AltP = 281;
constexpr KeyCode AltA = 286;
constexpr KeyCode AltS = 287;
constexpr KeyCode AltD = 288;
constexpr KeyCode AltF = 289;
constexpr KeyCode AltG = 290;
constexpr KeyCode AltH = 291;
constexpr KeyCode AltJ = 292;
constexpr KeyCode AltK = 293;
constexpr KeyCode AltL = 294;
constexpr KeyCode AltZ = 300;
constexpr KeyCode AltX = 301;
constexpr KeyCode AltC = 302;
constexpr KeyCode AltV = 303;
constexpr KeyCode AltB = 304;
constexpr KeyCode AltN = 305;
constexpr KeyCode AltM = 306;
constexpr KeyCode F1 = 315;  // F1-F10 are 315-324
constexpr KeyCode F2 = 316;
constexpr KeyCode F3 = 317;
constexpr KeyCode F4 = 318;
constexpr KeyCode F5 = 319;
constexpr KeyCode F6 = 320;
constexpr KeyCode F7 = 321;
constexpr KeyCode F8 = 322;
constexpr KeyCode F9 = 323;
constexpr KeyCode F10 = 324;
constexpr KeyCode Home = 327;
constexpr KeyCode Up = 328;
constexpr KeyCode PgUp = 329;
constexpr KeyCode Left = 331;
constexpr KeyCode Right = 333;
constexpr KeyCode End = 335;
constexpr KeyCode Down = 336;
constexpr KeyCode PgDn = 337;
constexpr KeyCode Ins = 338;
constexpr KeyCode Del = 339;
constexpr KeyCode AltF1 = 360;  // ALT-F1 to ALT-F10 are 360-369
constexpr KeyCode AltF10 = 369;
constexpr KeyCode CtrlEnd = 373;
constexpr KeyCode CtrlPgDn = 374;
constexpr KeyCode CtrlPgUp = 388;
// A mouse report, beyond every PC key: ReadKey's LastMouse() tells what it was.
// Like every code of 256 or more it is ignored where it is not looked for.
constexpr KeyCode Mouse = 512;
}  // namespace Key

// What the mouse did, as a mouse report gives it.
enum class MouseAction : uint8_t {
    Press,      // a button went down
    Release,    // a button came up
    Drag,       // the pointer moved with a button held
    WheelUp,    // the wheel turned away from the user
    WheelDown,  // the wheel turned towards the user
};

// One mouse report: what happened, which button and where, in screen cells.
struct MouseEvent {
    MouseAction Action = MouseAction::Press;
    int Button = 0;     // 0 left, 1 middle, 2 right; -1 when a release does not say
    int Row = 0;        // 0-24 on the canvas (larger in a larger window)
    int Column = 0;     // 0-79 on the canvas (larger in a larger window)
    int Modifiers = 0;  // Shift 1, ALT 2, Ctrl 4

    bool operator==(const MouseEvent&) const = default;
};

// Sizes of the editor's texts (zero-terminated byte strings).
constexpr size_t kNameTextSize = 70;       // FileName: the 69 characters the name field gives

// The whole working state of the editor. There is exactly one; it lives for
// the whole run and every subsystem reads and writes its fields directly.
// (The BIOS parameter blocks of the PC have no counterpart: our display
// services take their values as arguments and carry no state between calls.)
struct EditorState {
    Cell MessageRowSave[80];          // row 23 kept under a one-row message or question
    ScreenPage FirstPage;             // page 1; part of this record, never freed
    std::string CommandLineName;      // file named on the command line; emptied after the start-up load
    int ClearColor = 7;               // colour of every blank the screen layer makes
    int PageCount = 1;                // number of pages in the drawing
    char FileName[kNameTextSize] = {};  // name of the file last loaded; offered when saving
    int CursorRow = 0;                // editing cursor row, 0-23 (24 only while a prompt is drawn)
    int CursorColumn = 0;             // editing cursor column, 0-79
    Cell MessageRowsSave[160];        // rows 23-24 kept under a two-row message or prompt
    int CursorEndLine = 7;            // bottom scan line of the text cursor; always 7
    int CursorStartLine = 6;          // top scan line: 6 underline (overwrite), 0 block (insert)
    int PageNumber = 1;               // 1-based position of CurrentPage in the list
    void* FileList = nullptr;         // the file picker's table of names while it runs
    int TextColor = 15;               // colour of typed characters, boxes, fills and paints
    int CharacterSet = 0;             // selected character set 0-9 (shown as 1-10)
    ScreenPage* CurrentPage = nullptr;  // the page shown on the display
    int VideoOffset = 0;              // offset of the display memory in its segment; always 0 here
    int InsertMode = 0;               // 0 overwrite, -1 insert
    std::string CurrentDirectory;     // the working directory as the picker shows it
    int DisplayPage = 0;              // display page given to every video call; always 0
    int VideoSegment = 0xB800;        // segment of the display memory: the colour display
    std::string FileSauce;            // the SAUCE record (comment block first) of the ANSI file loaded; empty for none
};

extern EditorState Editor;

// The working directory when the program started; the exit returns to it.
extern std::string StartDirectory;

// The version shown in the help title and the shell's message line.
extern const char* const VersionText;

// Ten sets of ten characters: F1-F10 type characters 1-10 of the selected set.
extern const uint8_t CharacterSetTable[10][10];
