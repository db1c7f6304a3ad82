// The recovery files in the state directory, each read back as far as it
// can be, and the one that belongs to a drawing.
#pragma once

#include <string>
#include <vector>

#include "platform/kept_file.h"
#include "recovery/recovery_format.h"

namespace recovery {

// The largest recovery file that is read.
constexpr size_t kMaxRecoveryBytes = size_t{1} << 30;

struct FoundFile {
    std::string Path;             // the recovery file
    std::string Name;             // its name in the state directory
    bool InUse = false;           // a running editor holds it
    platform::KeptRead Read = platform::KeptRead::Failed;
    RecoveryContents Contents;    // when it could be read
    // The drawing's full path, as the file says (empty: unnamed or unknown).
    std::string DrawingPath() const;
    // Whether it holds something to recover / cannot be read at all.
    bool Recoverable() const { return Contents.Outcome == RecoveryContents::State::Recoverable; }
    bool Unreadable() const;
};

// Every file of the directory that ends in the recovery ending.
std::vector<FoundFile> ScanRecoveryFiles(const std::string& directory);

// Reads one file.
FoundFile ReadFoundFile(const std::string& path);

// The reason an unreadable file could not be read, for the user.
std::string ProblemOf(const FoundFile& file);

}  // namespace recovery
