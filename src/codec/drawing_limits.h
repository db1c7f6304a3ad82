// The limits on drawings and the files they come from, the same for the
// editor and the converter.
#pragma once

#include <cstddef>

// A drawing has at most this many pages: the status line shows four digits
// of each page number. A longer input is cut there (the editor, with a
// message) or refused (the converter).
constexpr int kMaxPages = 9999;

// The largest input the converter reads, a file or standard input, and the
// largest file the editor reads: room for 9999 pages of art in 24-bit colour
// with both colours changing at every cell (some 40 bytes a cell, 800 MB).
// The limit is of the file's size, not of memory: a larger file is told as
// too large, never as a lack of memory. The editor hands the file's bytes
// back to the system as it reads them, and its undo history keeps no copy of
// the drawing.
constexpr size_t kMaxConvertInputBytes = size_t{1024} * 1024 * 1024;
constexpr size_t kMaxScreenFileBytes = kMaxConvertInputBytes;
