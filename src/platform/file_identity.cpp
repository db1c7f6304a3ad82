#include "platform/file_identity.h"

#include <sys/stat.h>

namespace platform {

FileIdentity IdentifyFile(const std::string& name) {
    FileIdentity identity;
    struct stat status;
    if (name.empty() || stat(name.c_str(), &status) != 0) return identity;
    identity.Known = true;
    identity.Device = status.st_dev;
    identity.Inode = status.st_ino;
    identity.Size = static_cast<uint64_t>(status.st_size);
    identity.ModifiedSeconds = status.st_mtim.tv_sec;
    identity.ModifiedNanoseconds = status.st_mtim.tv_nsec;
    return identity;
}

}  // namespace platform
