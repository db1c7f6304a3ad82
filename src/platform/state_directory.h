// Where the editor keeps what outlives a run: $XDG_STATE_HOME/tessela, or
// ~/.local/state/tessela when XDG_STATE_HOME is unset, empty or relative (a
// relative one is invalid by the XDG rules).
#pragma once

#include <string>

namespace platform {

// The directory's path; empty when no home directory is known either.
std::string StateDirectory();

// Makes the directory (and the parents it lacks, 0700 as well) and gives it
// mode 0700 when it is the user's own. Returns 0, or the errno value of the
// step that failed (ENOTDIR where a file stands in the way).
int MakeStateDirectory(const std::string& path);

}  // namespace platform
