// Recovery files at the start of the editor: the ones left by editors that
// no longer run are offered back before anything is loaded, a second editor
// on a drawing is told of the first, and this editor's own file is begun.
// Also `tessela --recover`, which lists them, and `--recover FILE`.
#pragma once

#include <string>

namespace recovery {

// Before the file named on the command line (empty: none) is loaded. True
// when a drawing was recovered: nothing is to be loaded then.
bool OfferRecovery(const std::string& fileName);

// Set by `--recover FILE`: the drawing (or the recovery file itself) to
// recover without asking.
extern std::string RecoverRequest;

// `tessela --recover`: every recovery file, one a line, on standard output.
void ListRecoveryFiles();

// Before the terminal starts, for `--recover FILE`: false, with the reason,
// when there is nothing for FILE to recover.
bool CanRecover(const std::string& name, std::string& reason);

}  // namespace recovery
