#include "platform/kept_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace platform {

std::function<int(FileStep step, const std::string& path)> KeptFileFailureHook;

namespace {

int InjectedFailure(FileStep step, const std::string& name) { return KeptFileFailureHook ? KeptFileFailureHook(step, name) : 0; }

// The pending write for the signal handlers; pendingDescriptor -1: none.
volatile sig_atomic_t pendingDescriptor = -1;
const uint8_t* pendingBytes = nullptr;
size_t pendingCount = 0;
uint64_t pendingOffset = 0;

// The hidden name of the replacement under way, for the signal handlers;
// pendingReplacement 0: none.
volatile sig_atomic_t pendingReplacement = 0;
char pendingReplacementPath[PATH_MAX];

void PublishReplacement(const std::string& path) {
    pendingReplacement = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(pendingReplacementPath, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // whole before a handler can see it
    pendingReplacement = 1;
}

void WithdrawReplacement() { pendingReplacement = 0; }

int WriteAllAt(int descriptor, uint64_t offset, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = pwrite(descriptor, bytes, count, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        bytes += written;
        offset += static_cast<uint64_t>(written);
        count -= static_cast<size_t>(written);
    }
    return 0;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Syncs the directory, so that a new or renamed name outlasts a power cut.
void SyncDirectory(const std::string& path) {
    const int directory = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    fsync(directory);
    close(directory);
}

// A regular file of the user's own.
bool Ours(int descriptor) {
    struct stat status;
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid();
}

// The signals that end the program, held back while the name changes hands.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&ending, signalNumber);
        pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_{};
};

// Whether the process has a file-size limit (ulimit -f): only then can a
// write raise SIGXFSZ. Looked up when a file is made or taken, not at every
// update.
bool fileSizeLimited = true;

void LookUpFileSizeLimit() {
    rlimit limit{};
    fileSizeLimited = !(getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY);
}

bool FileSizeLimited() { return fileSizeLimited; }

// While writing, SIGXFSZ (the file-size limit) would end the program: it is
// held back and a signal the writes raised is dropped; the write reports
// EFBIG instead. Without a limit there is nothing to hold (and no system
// call is spent on it at every update).
class SizeSignalHeld {
public:
    SizeSignalHeld() : active_(FileSizeLimited()) {
        if (!active_) return;
        sigset_t pending;
        sigpending(&pending);
        sigemptyset(&held_);
        if (sigismember(&pending, SIGXFSZ) != 1) sigaddset(&held_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &held_, &previous_);
    }
    ~SizeSignalHeld() {
        if (!active_) return;
        sigset_t now;
        sigpending(&now);
        if (sigismember(&held_, SIGXFSZ) == 1 && sigismember(&now, SIGXFSZ) == 1) {
            const timespec noWait{0, 0};
            sigtimedwait(&held_, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    bool active_;
    sigset_t held_{};
    sigset_t previous_{};
};

// Blocks are reserved for appends this much at a time.
constexpr uint64_t kReserveBytes = 1 << 20;

uint64_t PageBytes() {
    static const uint64_t bytes = [] {
        const long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<uint64_t>(size) : 4096;
    }();
    return bytes;
}

// Writes zeros over [from, to): the reserved blocks' pages are then in the
// page cache, so that the mapping's first write to each costs a minor fault
// instead of reading an unwritten extent (several times dearer). The zeros
// are what the reader takes as the end.
int WriteZeros(int descriptor, uint64_t from, uint64_t to) {
    static const uint8_t zeros[64 * 1024] = {};
    while (from < to) {
        iovec pieces[16];
        int count = 0;
        uint64_t bytes = 0;
        for (; count < 16 && from + bytes < to; ++count) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(sizeof zeros, to - from - bytes));
            pieces[count] = iovec{const_cast<uint8_t*>(zeros), piece};
            bytes += piece;
        }
        const ssize_t written = pwritev(descriptor, pieces, count, static_cast<off_t>(from));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        from += static_cast<uint64_t>(written);
    }
    return 0;
}

}  // namespace

void KeptFile::Unmap() {
    if (window_ != nullptr) munmap(window_, windowBytes_);
    window_ = nullptr;
    windowStart_ = 0;
    windowBytes_ = 0;
}

namespace {

// Whether blocks reserved in the file stay the file's own when written
// again: so on ext4, XFS and tmpfs. A copy-on-write file system (btrfs, ZFS)
// needs new space for every write, so that a full disk would raise SIGBUS at
// a write through the mapping: there appends take pwrite, which returns the
// error instead.
bool ReservesInPlace(int descriptor) {
    constexpr long kExt4 = 0xEF53, kXfs = 0x58465342, kTmpfs = 0x01021994;
    struct statfs system;
    if (fstatfs(descriptor, &system) != 0) return false;
    const long type = static_cast<long>(system.f_type);
    return type == kExt4 || type == kXfs || type == kTmpfs;
}

}  // namespace

void KeptFile::Forget(int descriptor, uint64_t size) {
    Unmap();
    descriptor_ = descriptor;
    end_ = reserved_ = size;
    reservable_ = descriptor >= 0 && ReservesInPlace(descriptor);
}

// Reserves the blocks from offset for count bytes and a chunk more, and maps
// them: the window starts at the page of offset.
int KeptFile::Reserve(uint64_t offset, size_t count) {
    Unmap();
    const uint64_t start = offset / PageBytes() * PageBytes();
    const uint64_t needed = offset + count;
    const uint64_t end = (needed + kReserveBytes + PageBytes() - 1) / PageBytes() * PageBytes();
    {
        const SizeSignalHeld held;
        int error = posix_fallocate(descriptor_, static_cast<off_t>(start), static_cast<off_t>(end - start));
        // Only past the logical end: the bytes before it are records.
        if (error == 0) error = WriteZeros(descriptor_, std::max(end_, start), end);
        if (error != 0) {
            // What a failed reservation may have added to the file goes again.
            if (ftruncate(descriptor_, static_cast<off_t>(reserved_)) != 0) {
                // Left longer: zeros, which the reader takes as the end.
            }
            return error;
        }
    }
    ++reservations_;
    reserved_ = std::max(reserved_, end);
    void* window = mmap(nullptr, end - start, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, static_cast<off_t>(start));
    if (window == MAP_FAILED) return errno;
    window_ = static_cast<uint8_t*>(window);
    windowStart_ = start;
    windowBytes_ = end - start;
    return 0;
}

int KeptFile::Create(const std::string& path) {
    LookUpFileSizeLimit();
    Close();
    if (const int failure = InjectedFailure(FileStep::Write, path)) return failure;
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return errno;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Another editor took the new name at once: it is theirs.
        const int error = errno;
        close(descriptor);
        return error == EWOULDBLOCK ? EEXIST : error;
    }
    Forget(descriptor, 0);
    path_ = path;
    SyncDirectory(path);
    return 0;
}

int KeptFile::Take(const std::string& path) {
    LookUpFileSizeLimit();
    Close();
    const int descriptor = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return errno == ELOOP ? EPERM : errno;
    if (!Ours(descriptor)) {
        close(descriptor);
        return EPERM;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(descriptor);
        return error;
    }
    struct stat status;
    Forget(descriptor, fstat(descriptor, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0);
    path_ = path;
    return 0;
}

int KeptFile::WriteAt(uint64_t offset, const void* bytes, size_t count) {
    if (descriptor_ < 0) return EBADF;
    if (const int failure = InjectedFailure(FileStep::Write, path_)) return failure;
    const SizeSignalHeld held;
    if (const int error = WriteAllAt(descriptor_, offset, static_cast<const uint8_t*>(bytes), count)) return error;
    end_ = std::max(end_, offset + count);
    reserved_ = std::max(reserved_, end_);
    return 0;
}

int KeptFile::Append(uint64_t offset, const void* bytes, size_t count) {
    if (descriptor_ < 0) return EBADF;
    if (!reservable_) return WriteAt(offset, bytes, count);
    if (const int failure = InjectedFailure(FileStep::Write, path_)) return failure;
    if (window_ == nullptr || offset < windowStart_ || offset + count > windowStart_ + windowBytes_) {
        const int error = Reserve(offset, count);
        if (error == EOPNOTSUPP || error == ENOSYS) {
            reservable_ = false;
            return WriteAt(offset, bytes, count);
        }
        if (error != 0) return error;
    }
    std::memcpy(window_ + (offset - windowStart_), bytes, count);
    end_ = std::max(end_, offset + count);
    return 0;
}

int KeptFile::Truncate(uint64_t size) {
    if (descriptor_ < 0) return EBADF;
    if (const int failure = InjectedFailure(FileStep::Write, path_)) return failure;
    Unmap();  // no page of a mapping may lie past the file's end
    const SizeSignalHeld held;
    if (ftruncate(descriptor_, static_cast<off_t>(size)) != 0) return errno;
    end_ = reserved_ = size;
    return 0;
}

int KeptFile::Sync() {
    if (descriptor_ < 0) return EBADF;
    if (const int failure = InjectedFailure(FileStep::Sync, path_)) return failure;
    if (fdatasync(descriptor_) != 0) return errno;
    if (nameUnsynced_) SyncDirectory(path_);  // the rename of an unsynced commit
    nameUnsynced_ = false;
    return 0;
}

int KeptFile::Replace(const void* bytes, size_t count) {
    int error = BeginReplacement();
    if (error == 0) error = AppendReplacement(bytes, count);
    if (error == 0) error = CommitReplacement();
    if (error != 0) AbandonReplacement();
    return error;
}

int KeptFile::BeginReplacement() {
    if (descriptor_ < 0) return EBADF;
    AbandonReplacement();
    const std::string temporary = DirectoryOf(path_) + "/." + path_.substr(path_.rfind('/') + 1) + ".new";
    if (temporary.size() >= sizeof pendingReplacementPath) return ENAMETOOLONG;
    if (const int failure = InjectedFailure(FileStep::Write, path_)) return failure;
    // Held while the new name is made and published, so that no handler
    // comes between the two and misses it.
    const EndingSignalsHeld held;
    unlink(temporary.c_str());  // one left by an editor that was killed outright
    const int descriptor = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return errno;
    PublishReplacement(temporary);
    replacement_ = descriptor;
    replacementPath_ = temporary;
    replacementSize_ = 0;
    return 0;
}

int KeptFile::AppendReplacement(const void* bytes, size_t count) {
    if (replacement_ < 0) return EBADF;
    if (const int failure = InjectedFailure(FileStep::Write, path_)) return failure;
    const SizeSignalHeld held;
    if (const int error = WriteAllAt(replacement_, replacementSize_, static_cast<const uint8_t*>(bytes), count))
        return error;
    replacementSize_ += count;
    return 0;
}

int KeptFile::WriteReplacementAt(uint64_t offset, const void* bytes, size_t count) {
    if (replacement_ < 0) return EBADF;
    if (offset > replacementSize_ || count > replacementSize_ - offset) return EINVAL;  // only over what is there
    if (const int failure = InjectedFailure(FileStep::Write, path_)) return failure;
    const SizeSignalHeld held;
    return WriteAllAt(replacement_, offset, static_cast<const uint8_t*>(bytes), count);
}

int KeptFile::CommitReplacement(bool syncFirst) {
    if (replacement_ < 0) return EBADF;
    const EndingSignalsHeld held;  // no signal ends the program between the two names
    int error = syncFirst ? InjectedFailure(FileStep::Sync, path_) : 0;
    if (error == 0 && syncFirst && fdatasync(replacement_) != 0) error = errno;
    if (error == 0 && flock(replacement_, LOCK_EX | LOCK_NB) != 0) error = errno;
    if (error == 0) error = InjectedFailure(FileStep::Rename, path_);
    if (error == 0 && rename(replacementPath_.c_str(), path_.c_str()) != 0) error = errno;
    if (error != 0) {
        AbandonReplacement();
        return error;
    }
    WithdrawReplacement();  // the hidden name is gone: the file is the kept one now
    Unmap();
    close(descriptor_);
    Forget(replacement_, replacementSize_);
    replacement_ = -1;
    replacementPath_.clear();
    replacementSize_ = 0;
    nameUnsynced_ = !syncFirst;
    if (syncFirst) SyncDirectory(path_);
    return 0;
}

void KeptFile::AbandonReplacement() {
    if (replacement_ < 0) return;
    const EndingSignalsHeld held;  // withdrawn and removed as one
    WithdrawReplacement();
    unlink(replacementPath_.c_str());
    close(replacement_);
    replacement_ = -1;
    replacementPath_.clear();
    replacementSize_ = 0;
}

void KeptFile::Remove() {
    if (descriptor_ < 0) return;
    unlink(path_.c_str());
    end_ = reserved_;  // nothing to cut back
    Close();
}

void KeptFile::Close() {
    AbandonReplacement();
    Unmap();
    if (descriptor_ >= 0) {
        // The reserved zeros go: the file ends where its records end. Only
        // a file as this one left it is cut, and a cut never lengthens one.
        struct stat status;
        if (reserved_ > end_ && fstat(descriptor_, &status) == 0 && static_cast<uint64_t>(status.st_size) == reserved_ &&
            ftruncate(descriptor_, static_cast<off_t>(end_)) != 0) {
            // Left longer: the reader takes the zeros as the end.
        }
        close(descriptor_);
    }
    descriptor_ = -1;
    end_ = reserved_ = 0;
    reservable_ = true;
    nameUnsynced_ = false;
    path_.clear();
}

bool KeptFileInUse(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return false;
    const bool held = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(descriptor);  // lets a shared lock taken here go again
    return held;
}

KeptRead ReadKeptFile(const std::string& path, size_t cap, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (InjectedFailure(FileStep::Read, path) != 0) return KeptRead::Failed;
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return errno == ENOENT ? KeptRead::Missing : errno == ELOOP ? KeptRead::NotOurs : KeptRead::Failed;
    struct stat status;
    KeptRead outcome = KeptRead::Done;
    if (fstat(descriptor, &status) != 0) outcome = KeptRead::Failed;
    else if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) outcome = KeptRead::NotOurs;
    else if (static_cast<uint64_t>(status.st_size) > cap) outcome = KeptRead::Failed;
    if (outcome == KeptRead::Done) {
        try {
            bytes.resize(static_cast<size_t>(status.st_size));
        } catch (const std::bad_alloc&) {
            outcome = KeptRead::Failed;
        }
    }
    size_t done = 0;
    while (outcome == KeptRead::Done && done < bytes.size()) {
        const ssize_t got = pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) outcome = KeptRead::Failed;
        else if (got == 0) bytes.resize(done);  // it shrank meanwhile: what there is
        else done += static_cast<size_t>(got);
    }
    close(descriptor);
    if (outcome != KeptRead::Done) bytes.clear();
    return outcome;
}

std::vector<std::string> NamesEndingIn(const std::string& directory, const std::string& ending) {
    std::vector<std::string> names;
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return names;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() > ending.size() && name[0] != '.' && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

void PublishPendingWrite(int descriptor, uint64_t offset, const uint8_t* bytes, size_t count) {
    pendingDescriptor = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pendingBytes = bytes;
    pendingCount = count;
    pendingOffset = offset;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // whole before a handler can see it
    pendingDescriptor = descriptor;
}

void WithdrawPendingWrite() { pendingDescriptor = -1; }

void FinishPendingWrite() {
    const int descriptor = pendingDescriptor;
    if (descriptor < 0) return;
    pendingDescriptor = -1;
    const int savedErrno = errno;
    WriteAllAt(descriptor, pendingOffset, pendingBytes, pendingCount);
    fdatasync(descriptor);
    errno = savedErrno;
}

void RemovePendingReplacement() {
    if (pendingReplacement == 0) return;
    pendingReplacement = 0;
    const int savedErrno = errno;
    unlink(pendingReplacementPath);
    errno = savedErrno;
}

}  // namespace platform
