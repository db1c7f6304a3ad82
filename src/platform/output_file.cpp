#include "platform/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/path_parts.h"

namespace platform {

namespace {

int InjectedFailure(FileStep step, const std::string& name) { return FileFailureHook ? FileFailureHook(step, name) : 0; }

// The named new file of the save in progress, for the signal handlers: its
// name inside the directory pendingDirectory stands for; -1 when there is none.
char pendingName[NAME_MAX + 1];
volatile sig_atomic_t pendingDirectory = -1;

void SetPending(int directory, const std::string& name) {
    if (name.size() > NAME_MAX) return;
    std::memcpy(pendingName, name.c_str(), name.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the name is whole before a handler can see it
    pendingDirectory = directory;
}

void ClearPending() { pendingDirectory = -1; }

// The signals from outside that end the program (the terminal closed, a
// kill, a timer, the CPU limit), held back while a file is made and
// recorded, so that none is made unrecorded, and for the whole of a write in
// place and its put-back, so that the old file or the new one is whole; one
// that came meanwhile takes effect when they are let through again.
// (SIGKILL cannot be held.)
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
                                 SIGIO, SIGPWR, SIGXCPU, SIGSTKFLT})
            sigaddset(&ending, signalNumber);
        for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) sigaddset(&ending, signalNumber);
        pthread_sigmask(SIG_BLOCK, &ending, &previous_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

// While writing, SIGPIPE (a fifo whose reader has gone) and SIGXFSZ (the
// file-size limit) would end the program; they are held back and then
// dropped, and the write reports EPIPE or EFBIG instead.
class WriteSignalsHeld {
public:
    WriteSignalsHeld() {
        sigset_t pending;
        sigpending(&pending);
        sigemptyset(&held_);
        for (int signalNumber : {SIGPIPE, SIGXFSZ})
            if (sigismember(&pending, signalNumber) != 1) sigaddset(&held_, signalNumber);
        pthread_sigmask(SIG_BLOCK, &held_, &previous_);
    }
    ~WriteSignalsHeld() {
        // Only those raised by the writes: one pending before stays pending.
        const timespec noWait{0, 0};
        sigset_t now;
        sigpending(&now);
        for (int signalNumber : {SIGPIPE, SIGXFSZ}) {
            if (sigismember(&held_, signalNumber) != 1 || sigismember(&now, signalNumber) != 1) continue;
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signalNumber);
            sigtimedwait(&one, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t held_{};
    sigset_t previous_{};
};

std::string DescriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void CloseIfOpen(int& descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

// The kernel's protected-link rule: a link in a sticky directory that
// anybody may write is followed only when it belongs to the user or to the
// directory's owner. Applied here to the name's own link, also where the
// system leaves the rule off.
bool MayFollowLink(const std::string& name, const struct stat& link) {
    struct stat directory;
    if (stat(DirectoryOf(name).c_str(), &directory) != 0) return false;
    const bool open = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !open || link.st_uid == geteuid() || link.st_uid == directory.st_uid;
}

// Where an open file stands, as the kernel names it: its directory and its
// name there, checked to be the same file.
bool LocateOpenFile(int descriptor, const struct stat& status, int& directory, std::string& base) {
    char path[PATH_MAX + 1];
    const ssize_t length = readlink(DescriptorPath(descriptor).c_str(), path, PATH_MAX);
    if (length <= 0 || path[0] != '/') return false;
    const std::string text(path, static_cast<size_t>(length));
    directory = open(DirectoryOf(text).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return false;
    base = BaseOf(text);
    struct stat there;
    if (fstatat(directory, base.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(there, status)) return true;
    CloseIfOpen(directory);
    return false;
}

// The directory of a name that is not a link, and the name in it.
int OpenDirectoryOf(const std::string& name, int& directory, std::string& base) {
    base = BaseOf(name);
    if (base.empty()) return EISDIR;  // "name/"
    directory = open(DirectoryOf(name).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return directory >= 0 ? 0 : errno;
}

// The same for an open file, checked to be the file the name still gives.
bool LocateByName(const std::string& name, const struct stat& status, int& directory, std::string& base) {
    if (OpenDirectoryOf(name, directory, base) != 0) return false;
    struct stat there;
    if (fstatat(directory, base.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(there, status)) return true;
    CloseIfOpen(directory);
    return false;
}

// A hidden name beside base for a new file: ".base.XXXXXX".
std::string TemporaryName(const std::string& base, unsigned attempt) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                              (static_cast<unsigned long long>(getpid()) << 20) ^ (attempt * 0x9E3779B97F4A7C15ull);
    std::string name = "." + (base.size() > 200 ? std::string("tessela") : base) + ".";
    for (int i = 0; i < 6; ++i) {
        name += kLetters[seed % (sizeof kLetters - 1)];
        seed = seed / (sizeof kLetters - 1) * 6364136223846793005ull + 1442695040888963407ull;
    }
    return name;
}

// A new file beside base with a hidden name of its own, recorded as pending.
int MakeNamedTemporary(int directory, const std::string& base, mode_t mode, int& descriptor, std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(base, attempt);
        EndingSignalsHeld held;
        descriptor = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            SetPending(directory, name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// True when the file system cannot make nameless files.
bool NamelessUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// The new file: nameless where the file system allows, else named.
int MakeNewFile(int directory, const std::string& base, mode_t mode, int& descriptor, std::string& temporary,
                bool& nameless) {
    int error = InjectedFailure(FileStep::NamelessFile, base);
    if (error == 0) {
        descriptor = openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            nameless = true;
            return 0;
        }
        error = errno;
    }
    if (!NamelessUnsupported(error)) return error;
    nameless = false;
    return MakeNamedTemporary(directory, base, mode, descriptor, temporary);
}

// Copies the extended attributes (ACLs among them) of one open file to
// another; false when any cannot be read or set.
bool CopyExtendedAttributes(int from, int to) {
    const ssize_t listSize = flistxattr(from, nullptr, 0);
    if (listSize < 0) return errno == ENOTSUP;  // none on this file system
    if (listSize == 0) return true;
    std::vector<char> names(static_cast<size_t>(listSize));
    const ssize_t got = flistxattr(from, names.data(), names.size());
    if (got < 0) return false;
    for (size_t at = 0; at < static_cast<size_t>(got);) {
        const char* attribute = names.data() + at;
        at += std::strlen(attribute) + 1;
        const ssize_t valueSize = fgetxattr(from, attribute, nullptr, 0);
        if (valueSize < 0) return false;
        std::vector<char> value(static_cast<size_t>(valueSize) + 1);
        const ssize_t valueGot = fgetxattr(from, attribute, value.data(), value.size());
        if (valueGot < 0 || fsetxattr(to, attribute, value.data(), static_cast<size_t>(valueGot), 0) != 0)
            return false;
    }
    return true;
}

// Gives the new file the old one's owner, group, mode and extended
// attributes; false when it cannot be made just like it.
bool CopyIdentity(int from, const struct stat& old, int to) {
    // Only a privileged user may give a file away; a failure shows below.
    [[maybe_unused]] const int owned = fchown(to, old.st_uid, old.st_gid);
    // After the owner, which may clear the set-user bits.
    if (fchmod(to, old.st_mode & 07777) != 0) return false;
    if (!CopyExtendedAttributes(from, to)) return false;
    struct stat made;
    return fstat(to, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid &&
           (made.st_mode & 07777) == (old.st_mode & 07777);
}

// The whole of a buffer as contents, in pieces of kOutputPieceBytes.
class BufferContents final : public OutputContents {
public:
    BufferContents(const uint8_t* bytes, size_t count) : bytes_(bytes), count_(count) {}
    void Rewind() override { at_ = 0; }
    int Next(const uint8_t*& piece, size_t& size) override {
        size = count_ - at_ < kOutputPieceBytes ? count_ - at_ : kOutputPieceBytes;
        piece = bytes_ + at_;
        at_ += size;
        return 0;
    }

private:
    const uint8_t* bytes_;
    size_t count_;
    size_t at_ = 0;
};

// Every byte from the start of the file, piece after piece; written gets
// their number. 0 or the errno value.
int WriteFromStart(int descriptor, OutputContents& contents, const std::string& name, size_t& written) {
    off_t offset = 0;
    written = 0;
    contents.Rewind();
    for (;;) {
        const uint8_t* bytes = nullptr;
        size_t count = 0;
        if (const int error = contents.Next(bytes, count); error != 0) return error;
        if (count == 0) return 0;
        if (const int injected = InjectedFailure(FileStep::Write, name); injected != 0) return injected;
        while (count > 0) {
            const ssize_t done = pwrite(descriptor, bytes, count, offset);
            if (done < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (done == 0) return EIO;
            bytes += done;
            offset += done;
            written += static_cast<size_t>(done);
            count -= static_cast<size_t>(done);
        }
    }
}

// How long a device may take nothing before its write fails.
constexpr int kDeviceStallMilliseconds = 2000;

// The same for a character device, which has no offsets and is open
// non-blocking: a wait while it takes nothing, up to kDeviceStallMilliseconds.
int WriteStream(int descriptor, OutputContents& contents, const std::string& name) {
    contents.Rewind();
    for (;;) {
        const uint8_t* bytes = nullptr;
        size_t count = 0;
        if (const int error = contents.Next(bytes, count); error != 0) return error;
        if (count == 0) return 0;
        if (const int injected = InjectedFailure(FileStep::Write, name); injected != 0) return injected;
        while (count > 0) {
            const ssize_t written = write(descriptor, bytes, count);
            if (written < 0) {
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
                pollfd ready{descriptor, POLLOUT, 0};
                const int polled = poll(&ready, 1, kDeviceStallMilliseconds);
                if (polled == 0) return EAGAIN;
                if (polled < 0 && errno != EINTR) return errno;
                continue;
            }
            if (written == 0) return EIO;
            bytes += written;
            count -= static_cast<size_t>(written);
        }
    }
}

int Flush(int descriptor, const std::string& name, bool device) {
    if (const int injected = InjectedFailure(FileStep::Sync, name); injected != 0) return injected;
    if (fsync(descriptor) == 0) return 0;
    // Devices such as /dev/null cannot be flushed; that is no failure.
    if (device && (errno == EINVAL || errno == EROFS || errno == ENOTSUP)) return 0;
    return errno;
}

void FlushDirectory(int directory) {
    const int readable = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) return;
    fsync(readable);
    close(readable);
}

// The old bytes of a file written in place, read before it is overwritten,
// so that a failed write can put them back: through the output descriptor
// when it was opened for reading too, else through /proc.
class OldContents {
public:
    OldContents(int descriptor, const std::string& name) {
        const bool readable = (fcntl(descriptor, F_GETFL) & O_ACCMODE) == O_RDWR;
        const int reader = readable ? descriptor : open(DescriptorPath(descriptor).c_str(), O_RDONLY | O_CLOEXEC);
        if (reader < 0) {
            error_ = errno;
            return;
        }
        struct stat status;
        if (fstat(reader, &status) != 0) {
            error_ = errno;
        } else {
            size_ = static_cast<size_t>(status.st_size);
            bytes_ = static_cast<uint8_t*>(AllocateBuffer(size_ + 1));
            error_ = bytes_ == nullptr ? ENOMEM : Read(reader, name);
            if (error_ != 0) Drop();
        }
        if (reader != descriptor) close(reader);
    }
    ~OldContents() { Drop(); }
    OldContents(const OldContents&) = delete;
    OldContents& operator=(const OldContents&) = delete;

    // 0 when the old bytes are kept, else why not.
    int Error() const { return error_; }

    // Puts the old bytes back. They had their room on the disk, and they are
    // no larger than the file-size limit let them be, so what failed the new
    // bytes (a full disk, the limit, the test seam) does not stop these.
    void PutBack(int descriptor) const {
        if (bytes_ == nullptr) return;
        size_t done = 0;
        while (done < size_) {
            const ssize_t written = pwrite(descriptor, bytes_ + done, size_ - done, static_cast<off_t>(done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;
            done += static_cast<size_t>(written);
        }
        if (ftruncate(descriptor, static_cast<off_t>(size_)) == 0) fsync(descriptor);
    }

private:
    int Read(int reader, const std::string& name) {
        size_t got = 0;
        while (got < size_) {
            if (const int injected = InjectedFailure(FileStep::Read, name); injected != 0) return injected;
            const ssize_t n = pread(reader, bytes_ + got, size_ - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            if (n == 0) return EIO;  // shorter than it said: changed under us
            got += static_cast<size_t>(n);
        }
        return 0;
    }
    void Drop() {
        FreeBuffer(bytes_);
        bytes_ = nullptr;
    }
    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    int error_ = 0;
};

}  // namespace

// The steps of opening and finishing, with access to the file's fields.
struct OutputFileSteps {
    // A character device, kept non-blocking: one that takes nothing for a
    // while (a stopped terminal) fails the write instead of holding the
    // editor.
    static int OpenDirect(OutputFile& file, int descriptor) {
        file.descriptor_ = descriptor;
        file.method_ = OutputMethod::Direct;
        return 0;
    }

    static int OpenInPlace(OutputFile& file, int descriptor) {
        file.descriptor_ = descriptor;
        file.method_ = OutputMethod::InPlace;
        return 0;
    }

    // An existing regular file, open for writing as descriptor.
    static int OpenExisting(OutputFile& file, const std::string& name, int descriptor, const struct stat& status,
                            bool throughLink) {
        const bool located = throughLink ? LocateOpenFile(descriptor, status, file.directory_, file.base_)
                                         : LocateByName(name, status, file.directory_, file.base_);
        if (!located || status.st_nlink > 1) return OpenInPlace(file, descriptor);
        int made = -1;
        if (MakeNewFile(file.directory_, file.base_, 0600, made, file.temporary_, file.nameless_) != 0)
            return OpenInPlace(file, descriptor);  // the directory takes no new file
        if (!CopyIdentity(descriptor, status, made)) {
            close(made);
            RemoveTemporary(file);
            return OpenInPlace(file, descriptor);
        }
        close(descriptor);
        file.descriptor_ = made;
        file.replacesOld_ = true;
        file.method_ = OutputMethod::Replace;
        return 0;
    }

    // A name not taken yet.
    static int OpenNew(OutputFile& file, const std::string& name) {
        if (const int error = OpenDirectoryOf(name, file.directory_, file.base_); error != 0) return error;
        // Made with the permissions any new file gets there (the umask, or
        // the directory's default ACL).
        const int error = MakeNewFile(file.directory_, file.base_, 0666, file.descriptor_, file.temporary_,
                                      file.nameless_);
        if (error != 0) return error;
        file.method_ = OutputMethod::Replace;
        return 0;
    }

    // A link that leads nowhere yet: the kernel makes the file it names.
    static int OpenThroughLink(OutputFile& file, const std::string& name) {
        const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        if (descriptor < 0) return errno;
        struct stat status;
        if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            const int error = errno != 0 ? errno : EINVAL;
            close(descriptor);
            return error;
        }
        file.madeTarget_ = true;
        file.device_ = status.st_dev;
        file.inode_ = status.st_ino;
        if (LocateOpenFile(descriptor, status, file.directory_, file.base_)) SetPending(file.directory_, file.base_);
        return OpenInPlace(file, descriptor);
    }

    static void RemoveTemporary(OutputFile& file) {
        if (!file.temporary_.empty()) unlinkat(file.directory_, file.temporary_.c_str(), 0);
        file.temporary_.clear();
        file.nameless_ = false;
        ClearPending();
    }

    // Removes the file this save made through a link, if it is still that one.
    static void RemoveMadeTarget(OutputFile& file) {
        if (!file.madeTarget_ || file.directory_ < 0) return;
        struct stat status;
        if (fstatat(file.directory_, file.base_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            status.st_dev == file.device_ && status.st_ino == file.inode_)
            unlinkat(file.directory_, file.base_.c_str(), 0);
        file.madeTarget_ = false;
        ClearPending();
    }

    // Links the nameless new file under a name of its directory, through
    // /proc/self/fd; 0 or the errno value.
    static int LinkNameless(OutputFile& file, const std::string& name) {
        if (const int injected = InjectedFailure(FileStep::LinkNameless, file.base_); injected != 0) return injected;
        const std::string from = DescriptorPath(file.descriptor_);
        return linkat(AT_FDCWD, from.c_str(), file.directory_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }

    // Gives the nameless new file a hidden name, recorded as pending.
    static int NameTheNewFile(OutputFile& file) {
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const std::string name = TemporaryName(file.base_, attempt);
            EndingSignalsHeld held;
            const int error = LinkNameless(file, name);
            if (error == 0) {
                file.temporary_ = name;
                file.nameless_ = false;
                SetPending(file.directory_, name);
                return 0;
            }
            if (error != EEXIST) return error;
        }
        return EEXIST;
    }

    // Where the nameless file cannot be given a name (no /proc): the bytes
    // go again into a named new file made just like it.
    static int WriteNamedInstead(OutputFile& file, OutputContents& contents) {
        struct stat made;
        if (fstat(file.descriptor_, &made) != 0) return errno;
        int named = -1;
        const mode_t mode = file.replacesOld_ ? 0600 : 0666;  // a new name: what any new file gets there
        if (const int error = MakeNamedTemporary(file.directory_, file.base_, mode, named, file.temporary_); error != 0)
            return error;
        if (file.replacesOld_ && !CopyIdentity(file.descriptor_, made, named)) {
            close(named);
            return EPERM;
        }
        close(file.descriptor_);
        file.descriptor_ = named;
        file.nameless_ = false;
        size_t written = 0;
        int error = WriteFromStart(named, contents, file.base_, written);
        if (error == 0) error = Flush(named, file.base_, false);
        return error;
    }

    // The complete new file takes the target's name.
    static int PutInPlace(OutputFile& file, OutputContents& contents) {
        if (file.nameless_ && !file.replacesOld_) {
            // A name not taken: the file gets it at once, never seen half
            // made (and a file made meanwhile under it is not replaced).
            if (const int injected = InjectedFailure(FileStep::Rename, file.base_); injected != 0) return injected;
            const int error = LinkNameless(file, file.base_);
            if (error == 0) {
                file.nameless_ = false;
                return 0;
            }
            if (error == EEXIST) return error;
        } else if (file.nameless_) {
            // A name can only be linked while free: the new file gets a
            // hidden one first, and the rename puts it over the old file at
            // one stroke.
            if (const int error = NameTheNewFile(file); error == EEXIST) return error;
        }
        if (file.nameless_) {
            if (const int error = WriteNamedInstead(file, contents); error != 0) return error;
        }
        if (const int injected = InjectedFailure(FileStep::Rename, file.base_); injected != 0) return injected;
        if (renameat(file.directory_, file.temporary_.c_str(), file.directory_, file.base_.c_str()) != 0)
            return errno;
        file.temporary_.clear();
        ClearPending();
        return 0;
    }

    static int Write(OutputFile& file, OutputContents& contents) {
        WriteSignalsHeld held;
        const std::string& name = file.base_;
        if (file.method_ == OutputMethod::Direct) {
            int error = WriteStream(file.descriptor_, contents, name);
            if (error == 0) error = Flush(file.descriptor_, name, true);
            return error;
        }
        if (file.method_ == OutputMethod::InPlace) {
            // No signal cuts this short: the old file or the new one, whole.
            const EndingSignalsHeld ending;
            const OldContents old(file.descriptor_, name);
            // Old bytes that cannot be kept could not be put back: the
            // file is not touched (one made by this save has none).
            if (old.Error() != 0 && !file.madeTarget_) return old.Error();
            // Overwritten from the start and cut afterwards, so that the
            // room the old bytes had is reused and a failure can put them back.
            size_t count = 0;
            int error = WriteFromStart(file.descriptor_, contents, name, count);
            if (error == 0 && ftruncate(file.descriptor_, static_cast<off_t>(count)) != 0) error = errno;
            if (error == 0) error = Flush(file.descriptor_, name, false);
            if (error != 0 && !file.madeTarget_) old.PutBack(file.descriptor_);
            return error;
        }
        size_t count = 0;
        int error = WriteFromStart(file.descriptor_, contents, name, count);
        if (error == 0) error = Flush(file.descriptor_, name, false);
        if (error == 0) error = PutInPlace(file, contents);
        return error;
    }
};

OutputFile::~OutputFile() { AbandonOutputFile(*this); }

int OpenOutputFile(const std::string& name, OutputFile& file) {
    AbandonOutputFile(file);
    if (name.empty()) return ENOENT;
    struct stat link;
    const bool isLink = lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (isLink && !MayFollowLink(name, link)) return EACCES;
    if (const int injected = InjectedFailure(FileStep::Open, name); injected != 0) return injected;
    // What was checked is what is opened: a name that was no link is not
    // followed should one be put there meanwhile, and a link must still be
    // the one checked once its target is open.
    const auto stillTheLinkChecked = [&] {
        struct stat now;
        return lstat(name.c_str(), &now) == 0 && SameEntry(now, link);
    };
    const int noFollow = isLink ? 0 : O_NOFOLLOW;
    // No blocking on a fifo nobody reads; no terminal taken as ours. Open
    // for reading too where allowed, so that a file written in place can
    // have its old bytes read first.
    int descriptor = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | noFollow);
    if (descriptor < 0 && errno == EACCES)
        descriptor = open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | noFollow);
    int error = 0;
    if (descriptor < 0) {
        if (errno != ENOENT) return errno;
        error = isLink ? OutputFileSteps::OpenThroughLink(file, name) : OutputFileSteps::OpenNew(file, name);
        if (error == 0 && isLink && !stillTheLinkChecked()) error = EACCES;
    } else if (isLink && !stillTheLinkChecked()) {
        close(descriptor);
        error = EACCES;
    } else {
        struct stat status;
        if (fstat(descriptor, &status) != 0) {
            error = errno;
            close(descriptor);
        } else if (S_ISREG(status.st_mode)) {
            error = OutputFileSteps::OpenExisting(file, name, descriptor, status, isLink);
        } else if (S_ISCHR(status.st_mode)) {
            error = OutputFileSteps::OpenDirect(file, descriptor);
        } else {
            // A fifo (whose reader may never read), a socket, a block
            // device: no screen file goes there.
            close(descriptor);
            error = ENOTSUP;
        }
    }
    if (error != 0) AbandonOutputFile(file);
    return error;
}

int WriteOutputFile(OutputFile& file, const void* bytes, size_t count) {
    BufferContents contents(static_cast<const uint8_t*>(bytes), count);
    return WriteOutputFile(file, contents);
}

int WriteOutputFile(OutputFile& file, OutputContents& contents) {
    if (file.descriptor_ < 0) return EBADF;
    file.written_ = {};
    int error = OutputFileSteps::Write(file, contents);
    struct stat written;
    if (error == 0 && fstat(file.descriptor_, &written) == 0) file.written_ = IdentityOf(written);
    const int closed = close(file.descriptor_) == 0 ? 0 : errno;  // gone either way; EINTR is not retried
    file.descriptor_ = -1;
    if (error == 0 && closed != 0 && file.method_ != OutputMethod::Replace) error = closed;
    if (error != 0) {
        AbandonOutputFile(file);
        return error;
    }
    // The new name reaches the disk with the directory.
    if (file.method_ == OutputMethod::Replace) FlushDirectory(file.directory_);
    file.madeTarget_ = false;
    ClearPending();
    CloseIfOpen(file.directory_);
    file.method_ = OutputMethod::None;
    return 0;
}

void AbandonOutputFile(OutputFile& file) {
    CloseIfOpen(file.descriptor_);
    OutputFileSteps::RemoveTemporary(file);
    OutputFileSteps::RemoveMadeTarget(file);
    CloseIfOpen(file.directory_);
    file.base_.clear();
    file.replacesOld_ = false;
    file.method_ = OutputMethod::None;
}

void RemovePendingOutputFile() {
    const int directory = pendingDirectory;
    if (directory < 0) return;
    pendingDirectory = -1;
    unlinkat(directory, pendingName, 0);
}

}  // namespace platform
