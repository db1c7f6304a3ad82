#include "help/help_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "screen/frame.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

constexpr int kFirstCommandRow = 6;          // below "Commands:" on row 4 and a blank row
constexpr int kLastKeyRow = kStatusRow - 1;  // the prompt has the last row
constexpr int kColumnStarts[] = {0, 40};     // the two columns of each group
constexpr int kColumns = static_cast<int>(std::size(kColumnStarts));

int NameLength(const HelpLine& line) { return static_cast<int>(std::strlen(line.KeyName)); }

// The lines of one group, as indexes into all the lines.
std::vector<size_t> GroupLines(std::span<const HelpLine> lines, HelpGroup group) {
    std::vector<size_t> found;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].Group == group) found.push_back(i);
    return found;
}

// Fills the two columns of `rows` rows from row `first` with the group's
// lines, the left column first; gap(line) is the text's distance from the
// key column.
template <typename Gap>
void PlaceGroup(const std::vector<size_t>& group, int first, int rows, Gap gap, std::vector<PlacedLine>& placed) {
    if (rows <= 0) return;
    for (size_t i = 0; i < group.size(); ++i) {
        const int column = static_cast<int>(i) / rows;
        if (column >= kColumns) break;  // the rest does not fit
        const int keyColumn = kColumnStarts[column];
        placed.push_back({group[i], first + static_cast<int>(i) % rows, keyColumn, keyColumn + gap(group[i])});
    }
}

// The title centred in a green double-line box over rows 0-2.
void DrawHelpTitle() {
    char title[64];
    std::snprintf(title, sizeof title, "Tessela %s Quick Help Reference", VersionText);
    const int length = static_cast<int>(std::strlen(title));
    const int left = (84 - length) / 2;
    DrawFrame(0, left, 2, left + length + 4, 1, Palette::HelpTitleFrame, false);
    PutText(1, left + 2, Palette::HelpTitle, title);
}

}  // namespace

std::vector<PlacedLine> LayOutHelp(std::span<const HelpLine> lines) {
    const std::vector<size_t> commands = GroupLines(lines, HelpGroup::Commands);
    const std::vector<size_t> keys = GroupLines(lines, HelpGroup::Keys);
    const int keyRows = static_cast<int>((keys.size() + kColumns - 1) / kColumns);
    const int firstKeyRow = kLastKeyRow + 1 - keyRows;
    // A blank row between the commands and the keys, when there are keys.
    const int commandRows = (keyRows > 0 ? firstKeyRow - 1 : kLastKeyRow + 1) - kFirstCommandRow;
    // Each column of commands is a table of its own: its texts start one
    // blank after its longest name.
    int longestInColumn[kColumns] = {};
    for (size_t i = 0; commandRows > 0 && i < commands.size(); ++i) {
        const size_t column = i / static_cast<size_t>(commandRows);
        if (column < std::size(longestInColumn))
            longestInColumn[column] = std::max(longestInColumn[column], NameLength(lines[commands[i]]));
    }
    auto commandGap = [&](size_t line) {
        const size_t index = static_cast<size_t>(std::find(commands.begin(), commands.end(), line) - commands.begin());
        return longestInColumn[index / static_cast<size_t>(commandRows)] + 1;
    };

    std::vector<PlacedLine> placed;
    PlaceGroup(commands, kFirstCommandRow, commandRows, commandGap, placed);
    PlaceGroup(keys, firstKeyRow, keyRows, [&](size_t line) { return NameLength(lines[line]) + 1; }, placed);
    std::sort(placed.begin(), placed.end(), [](const PlacedLine& a, const PlacedLine& b) { return a.Line < b.Line; });
    return placed;
}

void ShowHelpScreen(std::span<const HelpLine> lines) {
    const KeptState kept;
    SaveScreen(*Editor.CurrentPage->Buffer);
    // No cursor blinks on the help screen while it waits.
    HideCursor();
    ClearScreen();  // every blank in the current clear-screen colour
    DrawHelpTitle();
    PutText(4, 0, Palette::HelpText, "Commands:");
    // For terminals whose ALT key never reaches the editor.
    PutText(4, 40, Palette::HelpKey, "ESC ESC");
    PutText(4, 48, Palette::HelpText, "then the letter: ALT-letter");
    for (const PlacedLine& placed : LayOutHelp(lines)) {
        PutText(placed.Row, placed.KeyColumn, Palette::HelpKey, lines[placed.Line].KeyName);
        PutText(placed.Row, placed.TextColumn, Palette::HelpText, lines[placed.Line].Text);
    }
    PutText(kStatusRow, 27, Palette::Title, "Press Any Key To Return");
    ReadAnyKey();  // any key ends the help and does nothing else
    RestoreScreen(*Editor.CurrentPage->Buffer);
}
