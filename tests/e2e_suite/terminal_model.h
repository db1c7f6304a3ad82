// A terminal of our own choosing (libvterm) that replays what the program
// wrote to the pane. tmux's capture leaves out cells that were erased rather
// than written, whatever their colour; the model shows every cell.
#pragma once

#include <string>

namespace e2e {

// Replays the output in a terminal of this size and lists the cells outside
// the 80x25 canvas that are not a blank in the terminal's own colours, as
// "row,column 'U+code' what" lines (at most a few); "" when there are none.
std::string ModelWrittenOutsideCanvas(const std::string& output, int columns, int rows);

}  // namespace e2e
