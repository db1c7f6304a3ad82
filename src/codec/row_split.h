// A row of cells taken apart for the screen-file writer: its characters (as
// they are written) and
// its colours each as a row of bytes, and a bit per column for where the
// colour changes and for the cells that show. Two ways to the same result:
// cell by cell, and 16 cells at a time on processors with SSE2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/types.h"

// Room after the last column for copies of 16 bytes at a time.
constexpr size_t kRowSlack = 16;

// Ctrl-Z: where a reader of a screen file takes its text to end.
constexpr uint8_t kEndOfText = 0x1A;

// The byte a cell's character is written as. A reader takes NUL and Ctrl-Z
// as the end of the text, so they cannot stand for themselves: both go out
// as a space (the PC shows code 0 as a blank; the arrow of code 26 is lost).
constexpr uint8_t WritableCharacter(uint8_t character) {
    return character == 0 || character == kEndOfText ? uint8_t{' '} : character;
}

struct SplitRow {
    uint8_t Characters[kScreenColumns + kRowSlack];
    uint8_t Colors[kScreenColumns + kRowSlack];
    // Bit c of word c / 64, columns `left` to 79 (the bits before `left` are
    // clear): Changes where the cell's colour differs from the cell before it
    // (for column `left`, from the colour given), Visible where the cell is
    // not blank (a blank is a space on a black background: its foreground
    // and blink do not show).
    uint64_t Changes[2];
    uint64_t Visible[2];
};

void SplitRowPlain(const Cell (&cells)[kScreenColumns], uint8_t colorBefore, int left, SplitRow& split);

// The same as SplitRowPlain, 16 cells at a time where the processor has SSE2.
void SplitRowWide(const Cell (&cells)[kScreenColumns], uint8_t colorBefore, int left, SplitRow& split);

// Clears the bits of the columns outside left..right.
void KeepColumns(uint64_t (&bits)[2], int left, int right);

// The highest column whose bit is set, or -1.
int LastColumn(const uint64_t (&bits)[2]);
