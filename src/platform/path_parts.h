// A path's directory and its last part, as the kernel splits them.
#pragma once

#include <string>

namespace platform {

// "a/b/c" gives "a/b", "/c" gives "/", "c" gives ".".
std::string DirectoryOf(const std::string& path);
// "a/b/c" gives "c"; "a/" gives "".
std::string BaseOf(const std::string& path);

}  // namespace platform
