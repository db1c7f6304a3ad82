#include "recovery/recovery_restore.h"

#include <cstring>

#include "core/drawing_file.h"
#include "core/editor_state.h"
#include "pages/history.h"
#include "platform/process.h"
#include "recovery/recovery_state.h"

namespace recovery {
namespace {

StepReplay ReplayOf(RecordType type) {
    return type == RecordType::Undo ? StepReplay::Undo : type == RecordType::Redo ? StepReplay::Redo : StepReplay::Do;
}

// A name relative to another directory than the one the editor runs in
// now would save elsewhere: it becomes the full path, or none if that does
// not fit the field.
void PlaceFileName(const SessionRecord& session) {
    const std::string name = Editor.FileName;
    if (name.empty() || name[0] == '/' || session.Directory == platform::GetWorkingDirectory()) return;
    const std::string full = session.Directory + "/" + name;
    if (full.size() < sizeof Editor.FileName) std::memcpy(Editor.FileName, full.c_str(), full.size() + 1);
    else Editor.FileName[0] = '\0';
}

}  // namespace

RestoreOutcome RestoreRecovery(const uint8_t* bytes, const RecoveryContents& contents) {
    RestoreOutcome outcome;
    outcome.Damaged = contents.Damaged;
    if (contents.Outcome != RecoveryContents::State::Recoverable || contents.Log.empty() ||
        contents.Log[0].Type != RecordType::Snapshot)
        return outcome;
    ClearHistory();  // its copy speaks of the pages about to go
    if (!RestoreSnapshot(bytes + contents.Log[0].Offset, contents.Log[0].Size)) {
        StartHistory();
        return outcome;
    }
    StartHistory();
    SessionRecord session = contents.Session;
    for (size_t i = 1; i < contents.Log.size(); ++i) {
        const FrameSpan& frame = contents.Log[i];
        const uint8_t* payload = bytes + frame.Offset;
        if (frame.Type == RecordType::Session) {
            size_t used = 0;
            if (ReadSession(payload, frame.Size, session, used)) ApplySession(session);
            continue;
        }
        int64_t time = 0;
        const uint8_t* record = nullptr;
        size_t size = 0;
        if (!SplitStepPayload(payload, frame.Size, time, record, size) || !ReplayStep(record, size, ReplayOf(frame.Type))) {
            // What the records before this one made stands.
            outcome.Damaged = true;
            break;
        }
    }
    // The cursor stays on the drawing whatever the records said.
    if (Editor.CursorRow < 0 || Editor.CursorRow > kLastDrawingRow) Editor.CursorRow = 0;
    if (Editor.CursorColumn < 0 || Editor.CursorColumn >= kScreenColumns) Editor.CursorColumn = 0;
    PlaceFileName(session);
    DrawingFile.Unsaved = true;  // recovered: unsaved until it is saved
    outcome.Restored = true;
    return outcome;
}

}  // namespace recovery
