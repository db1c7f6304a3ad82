#include "recovery/recovery_restore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/drawing_file.h"
#include "core/editor_state.h"
#include "pages/history.h"
#include "pages/page_list.h"
#include "pages/step_bytes.h"
#include "platform/process.h"
#include "recovery/recovery_state.h"

namespace recovery {
namespace {

// A record of the undo history, as pages/history_state.h lays it out: its
// flags, and the numbers in it that say how many pages and cells follow.
constexpr size_t kNameChangedFlag = 1;
constexpr size_t kPagesChangedFlag = 2;

bool PlaceFits(StepReader& in, size_t pages) {
    const size_t page = in.Number(), row = in.Number(), column = in.Number();
    return page < pages && row <= static_cast<size_t>(kLastDrawingRow) && column < static_cast<size_t>(kScreenColumns);
}

// Whether a record read from the file is one the history could have made
// for a drawing of `pagesNow` pages, replayed `how`: every count within the
// drawing's limits, every part present and nothing after the last. The
// replay trusts its records; these come from a file.
bool WellFormedStep(const uint8_t* record, size_t size, size_t pagesNow, StepReplay how) {
    StepReader in(record, size);
    const auto left = [&] { return in.Remaining() > 0; };
    if (!left()) return false;
    const size_t flags = in.Number();
    if (flags > (kNameChangedFlag | kPagesChangedFlag)) return false;
    size_t before = pagesNow, after = pagesNow;
    const size_t placesAt = size - in.Remaining();
    if ((flags & kPagesChangedFlag) != 0) {
        // The counts come after the two places.
        StepReader skip(record + placesAt, size - placesAt);
        for (int i = 0; i < 6; ++i) skip.Number();
        before = skip.Number();
        after = skip.Number();
        if (before == 0 || after == 0 || before > kMaxPages || after > kMaxPages) return false;
        if ((how == StepReplay::Undo ? after : before) != pagesNow) return false;
    }
    if (!PlaceFits(in, before) || !PlaceFits(in, after)) return false;
    if ((flags & kPagesChangedFlag) != 0) {
        in.Number();
        in.Number();
        std::vector<bool> kept(before, false);
        size_t newPages = 0;
        for (size_t k = 0; k < after;) {
            if (!left()) return false;
            const size_t length = in.Number(), source = in.Number();
            if (length == 0 || length > after - k) return false;
            if (source == 0) newPages += length;
            else if (source - 1 >= before || length > before - (source - 1)) return false;
            else
                for (size_t r = 0; r < length; ++r) kept[source - 1 + r] = true;
            k += length;
        }
        const size_t gone = static_cast<size_t>(std::count(kept.begin(), kept.end(), false));
        for (size_t i = 0; i < gone + newPages; ++i) {
            if (!left()) return false;
            in.SkipCells(kDrawingCells);
        }
    }
    if ((flags & kNameChangedFlag) != 0)
        for (int i = 0; i < 2; ++i) {
            const size_t length = in.Number();
            if (length >= kNameTextSize || length > in.Remaining()) return false;
            in.Skip(length);
        }
    if (!left()) return false;
    const size_t changed = in.Number();
    if (changed > after) return false;
    for (size_t i = 0; i < changed; ++i) {
        if (!left() || in.Number() >= after || !left()) return false;
        in.SkipCells(kDrawingCells);
    }
    return in.Remaining() == 0;
}

StepReplay ReplayOf(RecordType type) {
    return type == RecordType::Undo ? StepReplay::Undo : type == RecordType::Redo ? StepReplay::Redo : StepReplay::Do;
}

// The file name is relative to the working directory the editor had (ALT-O
// may have changed it): the editor goes back there. Where that directory is
// gone, a relative name becomes the full path (or none, if that does not fit
// the field) and the history starts from the drawing as recovered.
bool GoToDirectory(const std::string& directory) {
    if (directory.empty() || directory == platform::GetWorkingDirectory()) return true;
    if (!platform::ChangeDirectory(directory)) return false;
    Editor.CurrentDirectory = directory;
    return true;
}

void PlaceFileName(const SessionRecord& session) {
    const std::string name = Editor.FileName;
    if (name.empty() || name[0] == '/') return;
    const std::string full = session.Directory + "/" + name;
    if (full.size() < sizeof Editor.FileName) std::memcpy(Editor.FileName, full.c_str(), full.size() + 1);
    else Editor.FileName[0] = '\0';
    StartHistory();
}

}  // namespace

RestoreOutcome RestoreRecovery(const uint8_t* bytes, const RecoveryContents& contents) {
    RestoreOutcome outcome;
    outcome.Damaged = contents.Damaged;
    if (contents.Outcome != RecoveryContents::State::Recoverable || contents.Log.empty() ||
        contents.Log[0].Type != RecordType::Snapshot)
        return outcome;
    const bool inDirectory = GoToDirectory(contents.Session.Directory);
    ClearHistory();  // its copy speaks of the pages about to go
    if (!RestoreSnapshot(bytes + contents.Log[0].Offset, contents.Log[0].Size)) {
        StartHistory();
        return outcome;
    }
    StartHistory();
    // The session as the snapshot left it: a place record changes only its
    // place and modes.
    SessionRecord session = contents.Session;
    size_t used = 0;
    ReadSession(bytes + contents.Log[0].Offset, contents.Log[0].Size, session, used);
    for (size_t i = 1; i < contents.Log.size(); ++i) {
        const FrameSpan& frame = contents.Log[i];
        const uint8_t* payload = bytes + frame.Offset;
        if (frame.Type == RecordType::Session) {
            if (ReadSession(payload, frame.Size, session, used)) ApplySession(session);
            continue;
        }
        if (frame.Type == RecordType::Place) {
            if (ReadPlace(payload, frame.Size, session)) ApplySession(session);
            continue;
        }
        int64_t time = 0;
        const uint8_t* record = nullptr;
        size_t size = 0;
        const StepReplay how = ReplayOf(frame.Type);
        if (!SplitStepPayload(payload, frame.Size, time, record, size) ||
            !WellFormedStep(record, size, static_cast<size_t>(Editor.PageCount), how) || !ReplayStep(record, size, how)) {
            // What the records before this one made stands.
            outcome.Damaged = true;
            break;
        }
    }
    // A session record may name another file or page than the steps before
    // it left (a damaged file's, whose checksums hold): the history then
    // starts from the drawing as recovered, as after a step that did not fit.
    if (!HistoryTracksDrawing()) StartHistory();
    // The cursor stays on the drawing whatever the records said.
    if (Editor.CursorRow < 0 || Editor.CursorRow > kLastDrawingRow) Editor.CursorRow = 0;
    if (Editor.CursorColumn < 0 || Editor.CursorColumn >= kScreenColumns) Editor.CursorColumn = 0;
    if (!inDirectory) PlaceFileName(session);
    DrawingFile.Unsaved = true;  // recovered: unsaved until it is saved
    outcome.Restored = true;
    return outcome;
}

}  // namespace recovery
