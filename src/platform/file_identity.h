// What tells one file on disk from another, and a file from itself before
// another program changed it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace platform {

// Taken at a load and after each save, and compared before the next save.
// Known is false for no file (or not a regular one).
struct FileIdentity {
    bool Known = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedSeconds = 0;      // the modification time
    int64_t ModifiedNanoseconds = 0;

    // Every field alike (Known too).
    bool operator==(const FileIdentity&) const = default;
};

// The same file (device and inode), whatever became of its contents.
bool SameFile(const FileIdentity& a, const FileIdentity& b);
// The same file with the same size and modification time.
bool Unchanged(const FileIdentity& a, const FileIdentity& b);

// Two looks at a name found the same file, not another that has taken its
// inode number since: device, inode, type, owner and change time.
bool SameEntry(const struct stat& a, const struct stat& b);

// The identity of an open or looked-up regular file; Known false for
// anything else.
FileIdentity IdentityOf(const struct stat& status);

// The regular file the name gives now (links followed); Known false when
// there is none.
FileIdentity IdentifyFile(const std::string& name);

}  // namespace platform
