// The limits on drawings and the files they come from, the same for the
// editor and the converter.
#pragma once

#include <cstddef>

// A drawing has at most this many pages: the status line shows four digits
// of each page number. A longer input is cut there (the editor, with a
// message) or refused (the converter).
constexpr int kMaxPages = 9999;

// The largest screen file the editor reads whole; a larger one is not
// loaded. It holds the file beside the pages and the undo history.
constexpr size_t kMaxScreenFileBytes = 32u * 1024 * 1024;

// The largest input the converter reads, a file or standard input; it holds
// only the input and the output.
constexpr size_t kMaxConvertInputBytes = 64u * 1024 * 1024;
