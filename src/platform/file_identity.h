// Which file a name stands for on disk, and as of when: enough to tell that
// the file was replaced or written since it was last looked at.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct FileIdentity {
    bool Known = false;  // false: there was no such file (or it could not be looked at)
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedSeconds = 0;
    int64_t ModifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a name stands for now (links followed).
FileIdentity IdentifyFile(const std::string& name);

}  // namespace platform
