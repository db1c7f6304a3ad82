// The editor's state as the recovery file holds it: the session (what the
// undo history's records do not hold) and the snapshot of the whole drawing;
// taken from the editor, and put back into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "pages/step_bytes.h"
#include "recovery/recovery_format.h"

namespace recovery {

// The session as it is now (ChangedAt left 0). Read between two keys of the
// main loop.
SessionRecord SessionNow();
// The same into a session kept from key to key: its texts keep their room,
// so that no key allocates for them.
void FillSession(SessionRecord& session);

// A snapshot's payload: the session, then every page's cells.
void WriteSnapshot(StepWriter& out, const SessionRecord& session);

// The same payload handed on a piece at a time, so that a drawing of many
// pages is never held twice: `piece` is given `out` whenever it holds
// kSnapshotPieceBytes or more, and once at the end with the rest; it sends
// the bytes on and returns 0 or an errno value, which stops the writing.
// `out` is emptied after each piece. 0, that errno value, or ENOMEM when
// `out` could not grow.
constexpr size_t kSnapshotPieceBytes = 256 * 1024;
int WriteSnapshotInPieces(StepWriter& out, const SessionRecord& session, const std::function<int(StepWriter&)>& piece);

// Replaces the drawing with a snapshot's; false, with the drawing as it was
// or blank, when the snapshot is malformed or the pages cannot be had.
bool RestoreSnapshot(const uint8_t* payload, size_t size);

// Puts the session's place, colours, modes and file name into the editor
// (the page shown among the pages there are; the display shows it).
void ApplySession(const SessionRecord& session);

}  // namespace recovery
