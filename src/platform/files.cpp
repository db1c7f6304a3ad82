#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/memory.h"
#include "platform/path_parts.h"

namespace platform {

std::function<int(FileStep step, const std::string& name)> FileFailureHook;

namespace {

int InjectedFailure(FileStep step, const std::string& name) { return FileFailureHook ? FileFailureHook(step, name) : 0; }

}  // namespace

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a, b;
    if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool FindNormalFile(const std::string& name, uint64_t* size) {
    struct stat status;
    if (name.empty() || stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (size != nullptr) *size = static_cast<uint64_t>(status.st_size);
    return true;
}

bool NameIsFree(const std::string& name) {
    struct stat status;
    return !name.empty() && lstat(name.c_str(), &status) != 0 && errno == ENOENT;
}

int ListNormalFiles(std::vector<std::string>& names) { return ListNormalFilesIn(".", names); }

int ListNormalFilesIn(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* directory = opendir(path.c_str());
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
        if (FindNormalFile(path == "." ? std::string(entry->d_name) : path + "/" + entry->d_name))
            names.emplace_back(entry->d_name);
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

ReadOutcome ReadWholeFile(const std::string& name, size_t cap, uint8_t*& text, size_t& size,
                          FileIdentity* identity) {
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
    if (identity != nullptr) *identity = IdentityOf(status);
    if (static_cast<uint64_t>(status.st_size) > cap) return fail(ReadOutcome::TooLarge);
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
        if (capacity >= cap) return fail(ReadOutcome::TooLarge);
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

int DeleteFile(const std::string& name) {
    // The check and the removal are of one entry of one directory: opened
    // once, and the entry compared before it goes, so that nothing put in
    // its place meanwhile is removed.
    const std::string base = BaseOf(name);
    if (base.empty()) return EISDIR;
    const int directory = open(DirectoryOf(name).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return errno;
    const auto done = [directory](int error) {
        close(directory);
        return error;
    };
    struct stat checked;
    if (fstatat(directory, base.c_str(), &checked, AT_SYMLINK_NOFOLLOW) != 0) return done(errno);
    // A file the user may not write is read-only: not deleted, even where
    // its directory would allow it.
    if (faccessat(directory, base.c_str(), W_OK, AT_EACCESS) != 0) return done(errno);
    if (const int injected = InjectedFailure(FileStep::Delete, name); injected != 0) return done(injected);
    struct stat now;
    if (fstatat(directory, base.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return done(errno);
    if (!SameEntry(now, checked)) return done(EAGAIN);
    return done(unlinkat(directory, base.c_str(), 0) == 0 ? 0 : errno);
}

}  // namespace platform
