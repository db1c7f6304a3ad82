// A file that one editor keeps for the length of its run in the state
// directory (the recovery file): made with mode 0600, locked with flock while
// it is held so that a second editor can tell it is in use, brought up to
// date by writes at known offsets, and replaced whole by a new file that is
// complete and synced before it is renamed over the old one, so that the
// name never stands for a half-written file. A lock dies with its process,
// whatever ends it.
//
// A replacement may be written a piece at a time (a snapshot of a large
// drawing is never held whole): the new file is made beside the old one
// under a hidden name, its bytes appended and, once known, written over (a
// frame's length and checksum), and only then synced, locked and renamed.
// Until the rename the name stands for the old file, whole. A replacement
// given up, one whose commit fails, and one under way when a signal ends the
// program (RemovePendingReplacement) leave no new file behind.
//
// Appends go through a shared mapping of the file, so that bringing the file
// up to date costs a copy and no system call (on ext4, XFS and tmpfs, which
// keep reserved blocks in place; on a copy-on-write file system a write
// through the mapping could raise SIGBUS on a full disk, so appends there are
// pwrite). The blocks for them are
// reserved ahead, a chunk at a time (posix_fallocate, then written with
// zeros so that their pages are in the page cache and a first write to one
// is cheap): a full disk or a quota is found at the reservation, as an
// error, and never as SIGBUS when a page of the mapping is first written. The page cache has the copied bytes at
// once, so they outlast the process whatever kills it; Sync (fdatasync, which
// also writes the mapping's dirty pages) makes them outlast a power cut.
// While the file is held it ends in reserved zeros after its logical end;
// the reader takes zeros where a record would start as the end. Letting the
// file go (Close) cuts it back to its logical end; a file left by a killed
// editor keeps the zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class KeptFile {
public:
    KeptFile() = default;
    ~KeptFile() { Close(); }
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // Makes a new file at path and takes its lock. 0, EEXIST when the name
    // is taken, or another errno value.
    int Create(const std::string& path);
    // Opens an existing file of the user's own and takes its lock:
    // EWOULDBLOCK when a running editor holds it, EPERM when it is not the
    // user's or not a regular file.
    int Take(const std::string& path);
    // The bytes at offset, all of them. 0 or an errno value.
    int WriteAt(uint64_t offset, const void* bytes, size_t count);
    // The same, for bytes at the logical end or within the file: copied
    // through the mapping, blocks reserved first when they run out. Falls
    // back to WriteAt where the file system reserves no blocks.
    int Append(uint64_t offset, const void* bytes, size_t count);
    int Truncate(uint64_t size);
    int Sync();
    // A new file beside this one with these bytes, synced, locked and renamed
    // over it; the new file is held from then on. On failure the old file
    // stays as it was (and held) and nothing is left behind.
    int Replace(const void* bytes, size_t count);

    // The same a piece at a time. Begin makes the new file (giving up one
    // under way); Append adds bytes at its end; WriteReplacementAt writes
    // over bytes already appended; Commit syncs, locks and renames it over
    // this one, held from then on. Where the old file holds nothing a power
    // cut could take (syncFirst false), Commit renames at once and the next
    // Sync makes the new file and its name last; a process killed meanwhile
    // loses nothing, the page cache has the bytes. Each returns 0 or an errno value; a failed
    // commit gives the new file up. One replacement under way in the program
    // at a time (the signal handlers know of one).
    int BeginReplacement();
    int AppendReplacement(const void* bytes, size_t count);
    int WriteReplacementAt(uint64_t offset, const void* bytes, size_t count);
    int CommitReplacement(bool syncFirst = true);
    // Removes the new file; the old one stays as it was.
    void AbandonReplacement();
    bool Replacing() const { return replacement_ >= 0; }
    uint64_t ReplacementSize() const { return replacementSize_; }
    // Removes the file and lets it go.
    void Remove();
    // Lets the file go (unlocked), leaving it on disk; a replacement under
    // way is given up.
    void Close();

    bool IsOpen() const { return descriptor_ >= 0; }
    const std::string& Path() const { return path_; }
    int Descriptor() const { return descriptor_; }
    // The file's logical end (what was written) and its size on disk, with
    // the reserved zeros after that end.
    uint64_t End() const { return end_; }
    uint64_t Reserved() const { return reserved_; }
    // How many times blocks were reserved and the mapping made (system calls
    // that appends cost now and then).
    uint64_t Reservations() const { return reservations_; }
    // Whether appends go through the mapping: where the file system keeps
    // reserved blocks in place (ext4, XFS, tmpfs); elsewhere they are pwrite.
    bool AppendsMapped() const { return reservable_; }

private:
    int Reserve(uint64_t offset, size_t count);
    void Unmap();
    void Forget(int descriptor, uint64_t size);

    int descriptor_ = -1;
    std::string path_;
    int replacement_ = -1;         // the new file under way, or -1
    std::string replacementPath_;  // its hidden name beside path_
    uint64_t replacementSize_ = 0; // the bytes appended to it
    bool nameUnsynced_ = false;    // renamed in place unsynced: Sync makes it last
    uint64_t end_ = 0;             // the bytes written: the file's logical end
    uint64_t reserved_ = 0;        // the file's size: end_ and the reserved zeros
    uint8_t* window_ = nullptr;    // the mapping of [windowStart_, windowStart_ + windowBytes_)
    uint64_t windowStart_ = 0;
    size_t windowBytes_ = 0;
    bool reservable_ = true;       // the file system reserves blocks (else: pwrite)
    uint64_t reservations_ = 0;
};

// Whether a running editor holds the file's lock; false also when the file
// cannot be opened.
bool KeptFileInUse(const std::string& path);

// Reads a whole file of the state directory.
enum class KeptRead {
    Done,
    Missing,   // no such file
    NotOurs,   // another user's, or not a regular file: never read
    Failed,    // cannot be read (or is larger than the cap)
};
KeptRead ReadKeptFile(const std::string& path, size_t cap, std::vector<uint8_t>& bytes);

// The names in a directory that end in `ending`, sorted; empty when it
// cannot be read.
std::vector<std::string> NamesEndingIn(const std::string& directory, const std::string& ending);

// Test seam: when set, asked before each step on a kept file (Write for
// making, writing and cutting it, Sync, Rename for a replacement); a
// non-zero errno value makes that step fail with it. The saves' seam
// (FileFailureHook) does not see these steps.
enum class FileStep;
extern std::function<int(FileStep step, const std::string& path)> KeptFileFailureHook;

// For the handlers of the signals that end the program. The main program
// publishes the bytes of the update it is about to write (whole records,
// at their offset) and withdraws them once written; a handler that comes in
// between writes them itself and syncs. Writing the same bytes at the same
// offset twice changes nothing, so a handler that comes just after the write
// does no harm. Async-signal-safe: pwrite and fdatasync only.
void PublishPendingWrite(int descriptor, uint64_t offset, const uint8_t* bytes, size_t count);
void WithdrawPendingWrite();
void FinishPendingWrite();
// Removes the new file of a replacement under way, if there is one (the old
// file stays, whole). Async-signal-safe: unlink only.
void RemovePendingReplacement();

}  // namespace platform
