// A recovery file's drawing put back into the editor: the snapshot, then the
// log replayed record by record through the undo history, so that the steps
// since the snapshot can be undone again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recovery/recovery_format.h"

namespace recovery {

struct RestoreOutcome {
    bool Restored = false;  // the drawing is the file's (false: as it was, or blank)
    bool Damaged = false;   // the last changes could not be read back
};

// `bytes` are the file's, `contents` what ReadRecovery found in them.
RestoreOutcome RestoreRecovery(const uint8_t* bytes, const RecoveryContents& contents);

}  // namespace recovery
