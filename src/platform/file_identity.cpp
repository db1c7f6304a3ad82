#include "platform/file_identity.h"

namespace platform {

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.Known && b.Known && a.Device == b.Device && a.Inode == b.Inode;
}

bool Unchanged(const FileIdentity& a, const FileIdentity& b) {
    return SameFile(a, b) && a.Size == b.Size && a.ModifiedSeconds == b.ModifiedSeconds &&
           a.ModifiedNanoseconds == b.ModifiedNanoseconds;
}

bool SameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) &&
           a.st_uid == b.st_uid && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

FileIdentity IdentityOf(const struct stat& status) {
    FileIdentity identity;
    if (!S_ISREG(status.st_mode)) return identity;
    identity.Known = true;
    identity.Device = static_cast<uint64_t>(status.st_dev);
    identity.Inode = static_cast<uint64_t>(status.st_ino);
    identity.Size = static_cast<uint64_t>(status.st_size);
    identity.ModifiedSeconds = static_cast<int64_t>(status.st_mtim.tv_sec);
    identity.ModifiedNanoseconds = static_cast<int64_t>(status.st_mtim.tv_nsec);
    return identity;
}

FileIdentity IdentifyFile(const std::string& name) {
    struct stat status;
    if (name.empty() || stat(name.c_str(), &status) != 0) return {};
    return IdentityOf(status);
}

}  // namespace platform
