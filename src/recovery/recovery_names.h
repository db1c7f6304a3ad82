// How recovery files are named: in the state directory, after the drawing's
// name and a hash of its full path ("x.bbs-0123456789abcdef.recovery"), so
// that each drawing has a name of its own; a second editor on the same
// drawing adds its process id, and an unnamed drawing's file is
// "unnamed-PID.recovery". The names only help the eye: which drawing a file
// is for is read from the file itself.
#pragma once

#include <string>

namespace recovery {

constexpr char kRecoveryEnding[] = ".recovery";

// The full path of a drawing's file: the name's directory resolved (links
// and all), the last part as given; empty for an empty name.
std::string FullPathOf(const std::string& name);

// The file name (in the state directory) for a drawing's full path: try 0
// is the drawing's own name, the tries after it add the process id and
// then a number, for when the names before are taken.
std::string RecoveryNameFor(const std::string& drawingPath, int attempt, long processId);

// The first part of that name (before the process id and the ending), to
// tell which unreadable files may be a drawing's.
std::string RecoveryStemFor(const std::string& drawingPath);

}  // namespace recovery
