// The quick help screen: the title, the commands in two columns under
// "Commands:", the movement and page keys in two columns above the prompt,
// and "Press Any Key To Return". Which keys it lists, and in what order, is
// the caller's: the main loop gives the help lines of its key table.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Where a key's line goes on the help screen.
enum class HelpGroup {
    None,      // not listed
    Commands,  // under "Commands:", two columns from row 6 down
    Keys,      // the movement and page keys, two columns on the rows above the prompt
};

// One line of the help: the key's name (yellow) and what it does (white).
struct HelpLine {
    HelpGroup Group = HelpGroup::None;
    const char* KeyName = "";
    const char* Text = "";
};

// Where one listed line is drawn: Line is its index in the lines given.
struct PlacedLine {
    size_t Line;
    int Row;
    int KeyColumn;
    int TextColumn;
};

// The places of the listed lines, in the order of the lines. Each group
// fills its left column (column 0) from the top, then its right column
// (column 40). The keys take as many rows as half their lines need, ending
// on row 23; the commands take the rows from 6 down to the blank row above
// the keys. A command's text starts one blank after the longest command
// name of its column, a key's one blank after its own name. Lines that do
// not fit, and lines of no group, get no place.
std::vector<PlacedLine> LayOutHelp(std::span<const HelpLine> lines);

// ALT-H's screen: shows the lines over the whole display until any key,
// then puts the drawing, the cursor and the status line back as they were.
void ShowHelpScreen(std::span<const HelpLine> lines);
