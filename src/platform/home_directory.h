// The user's home directory, which a leading "~" in a typed path stands for.
#pragma once

#include <string>

namespace platform {

// HOME when it is set and not empty, else the home directory of the user's
// account; empty when neither is known.
std::string HomeDirectory();

// The path with a leading "~" (alone, or followed by "/") replaced by the home
// directory. Any other path, and "~" when no home is known, come back as they
// are.
std::string ExpandHome(const std::string& path);

}  // namespace platform
