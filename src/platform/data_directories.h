// Where the program finds the data it ships with and the user's own: the
// user's data directory (XDG_DATA_HOME) and the directory of the program.
#pragma once

#include <string>

namespace platform {

// XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty
// when no home is known either.
std::string UserDataDirectory();

// The directory the running program's file is in (from /proc/self/exe);
// empty when it cannot be told.
std::string ProgramDirectory();

}  // namespace platform
