#pragma once

#include <string>

// ALT-L (false) loads a screen file, ALT-K (true) deletes a file; the name
// comes from the command line at start-up, else from the file picker. The
// cursor, TextColor and the cursor shape are as before afterwards.
void FileCommand(bool deleteMode);

// Looks the name up (a start-up name gets one retry: a final full stop and
// then a final g dropped), then deletes the file after a question or loads it
// as the drawing.
void LoadOrDeleteFile(std::string name, bool deleteMode);

// The largest file a load reads, the same as the converter's: room for 9999
// pages of densely coloured art (the editor's own ANSI of such a drawing
// takes about 48 MB). A larger file is refused as a file without a buffer.
constexpr size_t kMaxScreenFileBytes = 64u * 1024 * 1024;
