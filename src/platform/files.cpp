#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/memory.h"

namespace platform {

std::function<int(FileStep step, const std::string& name)> FileFailureHook;

namespace {

int InjectedFailure(FileStep step, const std::string& name) { return FileFailureHook ? FileFailureHook(step, name) : 0; }

int CloseDescriptor(int descriptor) {
    // After close fails the descriptor is gone either way; EINTR is not retried.
    return close(descriptor) == 0 ? 0 : errno;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from the name to the file they lead to. exists is
// false when the last one leads nowhere yet (the file will be made there).
int ResolveTarget(const std::string& name, std::string& target, struct stat& status, bool& exists) {
    std::string path = name;
    for (int hop = 0; hop < 40; ++hop) {
        if (lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return errno;
            // A missing directory on the way shows up when the file is made.
            exists = false;
            target = path;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            target = path;
            return 0;
        }
        std::vector<char> link(static_cast<size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return errno;
        if (static_cast<size_t>(length) >= link.size()) return ENAMETOOLONG;
        std::string next(link.data(), static_cast<size_t>(length));
        if (next.empty()) return ENOENT;
        path = next[0] == '/' ? next : DirectoryOf(path) + "/" + next;
    }
    return ELOOP;
}

mode_t CreationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A write to a fifo whose reader has gone would end the program with
// SIGPIPE; while writing, the signal is held back and then dropped, and the
// write reports EPIPE instead.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigpending(&pending_);
        wasPending_ = sigismember(&pending_, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
    }
    ~PipeSignalHeld() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t now;
        sigpending(&now);
        if (!wasPending_ && sigismember(&now, SIGPIPE) == 1) {
            const timespec noWait{0, 0};
            sigtimedwait(&pipe, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t previous_{};
    sigset_t pending_{};
    bool wasPending_ = false;
};

}  // namespace

bool FindNormalFile(const std::string& name, uint64_t* size) {
    struct stat status;
    if (name.empty() || stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (size != nullptr) *size = static_cast<uint64_t>(status.st_size);
    return true;
}

int ListNormalFiles(std::vector<std::string>& names) {
    names.clear();
    DIR* directory = opendir(".");
    if (directory == nullptr) return errno;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(directory);
        if (entry == nullptr) {
            const int error = errno;
            closedir(directory);
            if (error != 0) {
                names.clear();
                return error;
            }
            break;
        }
        if (entry->d_name[0] == '.') continue;  // hidden, and the directory's own entries
        if (FindNormalFile(entry->d_name)) names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end());
    return 0;
}

namespace {

// One read, again after an interruption; -1 when it fails.
ssize_t ReadSome(int descriptor, void* into, size_t count, const std::string& name) {
    if (InjectedFailure(FileStep::Read, name) != 0) return -1;
    for (;;) {
        const ssize_t got = read(descriptor, into, count);
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace

ReadOutcome ReadWholeFile(const std::string& name, size_t cap, uint8_t*& text, size_t& size) {
    text = nullptr;
    size = 0;
    const int descriptor = open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return ReadOutcome::OpenFailed;
    uint8_t* buffer = nullptr;
    const auto fail = [&](ReadOutcome outcome) {
        FreeBuffer(buffer);
        close(descriptor);
        return outcome;
    };
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return fail(ReadOutcome::OpenFailed);
    if (static_cast<uint64_t>(status.st_size) > cap) return fail(ReadOutcome::NoBuffer);
    // The size is a first guess: the file may grow while it is read, and some
    // files (under /proc) say 0. Two zero bytes always follow the text.
    size_t capacity = static_cast<size_t>(status.st_size);
    buffer = static_cast<uint8_t*>(AllocateBuffer(capacity + 2));
    if (buffer == nullptr) return fail(ReadOutcome::NoBuffer);
    size_t filled = 0;
    for (;;) {
        if (filled < capacity) {
            const ssize_t got = ReadSome(descriptor, buffer + filled, capacity - filled, name);
            if (got < 0) return fail(ReadOutcome::ReadFailed);
            if (got == 0) break;
            filled += static_cast<size_t>(got);
            continue;
        }
        // Full: is there more?
        uint8_t probe;
        const ssize_t more = ReadSome(descriptor, &probe, 1, name);
        if (more < 0) return fail(ReadOutcome::ReadFailed);
        if (more == 0) break;
        if (capacity >= cap) return fail(ReadOutcome::NoBuffer);
        const size_t larger = std::min(cap, std::max<size_t>(capacity * 2, 4096));
        uint8_t* grown = static_cast<uint8_t*>(AllocateBuffer(larger + 2));
        if (grown == nullptr) return fail(ReadOutcome::NoBuffer);
        std::memcpy(grown, buffer, filled);
        FreeBuffer(buffer);
        buffer = grown;
        capacity = larger;
        buffer[filled++] = probe;
    }
    close(descriptor);
    buffer[filled] = 0;
    buffer[filled + 1] = 0;
    text = buffer;
    size = filled;
    return ReadOutcome::Done;
}

int OpenOutputFile(const std::string& name, OutputFile& file) {
    file = OutputFile{};
    if (name.empty()) return ENOENT;
    struct stat status;
    bool exists = false;
    std::string target;
    if (const int error = ResolveTarget(name, target, status, exists); error != 0) return error;

    if (exists && !S_ISREG(status.st_mode)) {
        // A device or a fifo is written as it is; a directory refuses. No
        // blocking on a fifo nobody reads.
        const int descriptor = open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) return errno;
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            const int error = errno;
            close(descriptor);
            return error;
        }
        file.Descriptor = descriptor;
        file.Target = target;
        return 0;
    }

    // The temporary file is hidden and beside the target, so that the rename
    // stays inside one file system.
    std::string base = BaseOf(target);
    if (base.size() > 200) base = "tessela";
    std::string pattern = DirectoryOf(target) + "/." + base + ".XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int descriptor = mkostemp(path.data(), O_CLOEXEC);
    if (descriptor < 0) return errno;
    file.Descriptor = descriptor;
    file.Target = target;
    file.Temporary = path.data();
    if (exists && fchown(descriptor, status.st_uid, status.st_gid) != 0) {
        // Only a privileged user may give a file away; then the owner is ours.
    }
    // After the owner, which may clear the set-user bits.
    const mode_t mode = exists ? (status.st_mode & 07777) : CreationMode();
    if (fchmod(descriptor, mode) != 0) {
        const int error = errno;
        AbandonOutputFile(file);
        return error;
    }
    return 0;
}

int WriteOutputFile(OutputFile& file, const void* bytes, size_t count) {
    if (file.Descriptor < 0) return EBADF;
    if (const int injected = InjectedFailure(FileStep::Write, file.Target); injected != 0) return injected;
    std::optional<PipeSignalHeld> held;
    if (file.Temporary.empty()) held.emplace();
    const uint8_t* next = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t written = write(file.Descriptor, next, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        next += written;
        count -= static_cast<size_t>(written);
    }
    return 0;
}

int FinishOutputFile(OutputFile& file) {
    if (file.Descriptor < 0) return EBADF;
    const bool direct = file.Temporary.empty();
    int error = InjectedFailure(FileStep::Sync, file.Target);
    if (error == 0 && fsync(file.Descriptor) != 0) {
        error = errno;
        // Devices such as /dev/null cannot be flushed; that is no failure.
        if (direct && (error == EINVAL || error == EROFS || error == ENOTSUP)) error = 0;
    }
    const int closeError = CloseDescriptor(file.Descriptor);
    file.Descriptor = -1;
    if (error == 0) error = closeError;
    if (direct) return error;
    if (error == 0) error = InjectedFailure(FileStep::Rename, file.Target);
    if (error == 0 && rename(file.Temporary.c_str(), file.Target.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(file.Temporary.c_str());
        file.Temporary.clear();
        return error;
    }
    file.Temporary.clear();
    // The rename itself reaches the disk with the directory.
    const int directory = open(DirectoryOf(file.Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return 0;
}

void AbandonOutputFile(OutputFile& file) {
    if (file.Descriptor >= 0) close(file.Descriptor);
    file.Descriptor = -1;
    if (!file.Temporary.empty()) unlink(file.Temporary.c_str());
    file.Temporary.clear();
}

int DeleteFile(const std::string& name) { return unlink(name.c_str()) == 0 ? 0 : errno; }

}  // namespace platform
