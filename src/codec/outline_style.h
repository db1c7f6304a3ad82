// The outline styles of outline fonts. An outline font stores the parts of
// a letter's outline, not characters: 'A' and 'B' are its two kinds of
// horizontal line, 'C' and 'D' its two kinds of vertical line, 'E' to 'N'
// the corners and joins where they meet ('E' top left of A and C, 'F' top
// right of A and D, 'G' top left of B and D, 'H' top right of B and C, 'I'
// bottom left of A and D, 'J' bottom right of A and C, 'K' bottom left of B
// and C, 'L' bottom right of B and D, 'M' a join of C with A coming in from
// the left, 'N' a join of D with B going out to the right), and 'O' to 'R'
// and '@' blank cells inside the letter. A style says, for each kind of
// line, whether it is single or double; the corners follow from the lines
// they join.
#pragma once

#include <cstdint>

// Sixteen styles: bit 0 doubles the A lines, bit 1 the B lines, bit 2 the C
// lines and bit 3 the D lines. Style 0 is all single lines.
constexpr int kOutlineStyles = 16;

// The code page 437 character an outline font's byte stands for in a
// style: a line-drawing character for 'A' to 'N', a space for 'O' to 'R'
// and '@', any other byte as itself. A style out of range counts as 0.
uint8_t OutlineCharacter(int style, uint8_t part);
