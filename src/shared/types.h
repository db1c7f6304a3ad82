// The record types every layer shares: cells and attributes, screen images
// and pages, key codes and the screen's size. No globals live here: the
// platform layer, the screen-file codec and the converter include this header
// and nothing of the editor's state.
#pragma once

#include <cstddef>
#include <cstdint>

// One character position: a code page 437 character, then its colour.
struct Cell {
    uint8_t Character;  // code page 437 code, 0-255
    uint8_t Attribute;  // PC colour: bits 0-3 foreground, 4-6 background, 7 blink
};
static_assert(sizeof(Cell) == 2);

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
constexpr KeyCode CtrlK = 11;      // clears to the end of the row, where there is no Ctrl-End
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
// A typed character that the PC shows for a control code (☺ 1 to ▼ 31, ⌂
// 127): the control codes are keys of their own (Enter 13, Ctrl-Z 26), so
// such a character comes as TypedGlyph + its code.
constexpr KeyCode TypedGlyph = 768;
// A mouse report, beyond every PC key: ReadKey's LastMouse() tells what it was.
// Like every code of 256 or more it is ignored where it is not looked for.
constexpr KeyCode Mouse = 512;
}  // namespace Key

// The code page 437 character a key types, or -1: printable ASCII, the PC
// characters 128-255 that a keyboard gives, and the control-code glyphs.
constexpr int TypedCharacter(KeyCode key) {
    if ((key >= 32 && key <= 126) || (key >= 128 && key <= 255)) return key;
    const int glyph = key - Key::TypedGlyph;
    if ((glyph >= 1 && glyph <= 31) || glyph == 127) return glyph;
    return -1;
}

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
