#include "platform/data_directories.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/home_directory.h"

namespace platform {

std::string UserDataDirectory() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') return data;
    const std::string home = HomeDirectory();
    return home.empty() ? "" : home + "/.local/share";
}

std::string ProgramDirectory() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? "" : program.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace platform
