#pragma once

#include <optional>
#include <string>

#include "codec/drawing_limits.h"  // kMaxScreenFileBytes: a larger file is refused as too large

// What a load says of a file over kMaxScreenFileBytes.
inline constexpr const char* kTooLargeMessage = "File Too Large (Over 1024 MiB)";
static_assert(kMaxScreenFileBytes == size_t{1024} * 1024 * 1024, "kTooLargeMessage names the limit");

enum class Format;  // codec/format_registry.h

// ALT-L (false) loads a screen file, ALT-K (true) deletes a file; the name
// is startName, the file named on the command line at start-up, or when that
// is empty comes from the file picker. The cursor, TextColor and the cursor
// shape are as before afterwards.
void FileCommand(bool deleteMode, const std::string& startName = {});

// Looks the name up (a name from the command line gets one retry: a final
// full stop and then a final g dropped), then deletes the file after a
// question or loads it as the drawing: in the format readAs when given (F2
// in the picker), else as its content shows.
void LoadOrDeleteFile(std::string name, bool deleteMode, bool fromCommandLine,
                      std::optional<Format> readAs = std::nullopt);
