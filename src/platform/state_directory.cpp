#include "platform/state_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/home_directory.h"

namespace platform {

std::string StateDirectory() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        return std::string(state) + "/tessela";
    const std::string home = HomeDirectory();
    if (home.empty()) return "";
    return home + "/.local/state/tessela";
}

int MakeStateDirectory(const std::string& path) {
    if (path.empty()) return ENOENT;
    // Every parent first, from the root down; those that exist are left as
    // they are.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    // Only the user's own directory is made private; one of another user's
    // is refused (its files could be read or planted by that user).
    if (status.st_uid != geteuid()) return EACCES;
    if ((status.st_mode & 07777) != 0700 && chmod(path.c_str(), 0700) != 0) return errno;
    return 0;
}

}  // namespace platform
