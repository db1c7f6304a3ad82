#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/process.h"

namespace platform {

std::string GetWorkingDirectory() {
    std::vector<char> path(4096);
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return ".";
        path.resize(path.size() * 2);
    }
    return path.data();
}

bool ChangeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

}  // namespace platform
