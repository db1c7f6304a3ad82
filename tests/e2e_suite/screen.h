// A terminal screen as the tests see it: 25 rows of 80 cells, each a glyph
// and a colour, and the cursor. Read from tmux's capture, or from a golden
// file, and compared cell by cell.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tmux_session.h"

namespace e2e {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Screen {
    std::string Glyphs[kRows][kColumns];   // one character each, as UTF-8
    std::string Colors[kRows][kColumns];  // colour key: "1F" (the PC attribute), or a description of what is not one
    int CursorRow = 0;
    int CursorColumn = 0;
    bool CursorVisible = true;
};

bool operator==(const Screen& a, const Screen& b);

// The screen from `capture-pane -p -e -N` and the pane's cursor. Colours are
// taken back to PC attributes: the 16 ANSI colours (30-37, 90-97, 40-47 and
// 38;5 / 48;5 below 16) and the 24-bit VGA palette; the terminal's default
// colours count as light grey on black, as do the cells at the end of a row
// that tmux does not report (erased and never written since).
Screen ParseCapture(const std::string& capture, const PaneState& state);

// In a window larger than 80x25, the cells outside the canvas (columns 80 on,
// rows 25 on) that are not a blank in the terminal's default colours, as
// "row,column 'glyph' colour" lines (at most a few); "" when there are none.
std::string WrittenOutsideCanvas(const std::string& capture);

// The colour key of a PC attribute ("1F") and its description ("white on
// blue", "blinking white on blue").
std::string AttributeKey(int attribute);
std::string DescribeColor(const std::string& key);

// A golden file: a cursor line, the 25 text rows and the 25 colour rows
// between bars, then the legend of the colour letters ('.' is always 07).
// `legend` gives the letters to use first (so that two screens shown side by
// side use the same letters); keys not in it take the next free letter.
using Legend = std::vector<std::pair<char, std::string>>;
struct GoldenText {
    std::string CursorLine;
    std::vector<std::string> TextRows;    // with their bars
    std::vector<std::string> ColorRows;  // with their bars
    Legend Letters;
};
GoldenText FormatScreen(const Screen& screen, const Legend& legend = {});
std::string GoldenFileText(const GoldenText& golden, const std::string& title);
bool ParseGolden(const std::string& text, Screen& screen, Legend& legend, std::string& error);

// Expected and actual side by side, each row marked '*' where they differ,
// with both legends below.
std::string SideBySide(const Screen& expected, const Legend& expectedLegend, const Screen& actual);

}  // namespace e2e
