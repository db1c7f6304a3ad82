#include "recovery/recovery_keeper.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "core/drawing_file.h"
#include "core/editor_state.h"
#include "pages/history.h"
#include "platform/display.h"
#include "platform/kept_file.h"
#include "platform/key_wait.h"
#include "recovery/recovery_names.h"
#include "recovery/recovery_state.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace recovery {

bool KeepingDisabled = false;

namespace {

// The log may grow to the snapshot's size, and to this much at least,
// before a fresh snapshot replaces the file. A replacement makes, syncs and
// renames a new file (milliseconds, at one key), so it is kept rare: some
// 100,000 typed keys of a small drawing (30 to 40 bytes a key).
constexpr uint64_t kSmallestLogBytes = 4 * 1024 * 1024;
// How long after the last write the file is synced.
constexpr int64_t kSyncAfterMs = 1000;
constexpr int64_t kWriteTimeUnread = -1;

const char kFailureMessage[] = "Unable To Keep A Recovery File";

// The one kept file of the run and what is known of it.
struct Keeper {
    platform::KeptFile File;
    std::string Path;           // where the file is (to be) kept
    KeeperRecord Who;           // the header's contents
    bool Active = false;        // a file is kept, or is to be once it can be written
    uint64_t End = 0;           // the bytes the file holds
    uint64_t HeaderEnd = 0;     // the end of its preamble and header
    uint64_t SnapshotBytes = 0; // of the snapshot it holds
    uint64_t LogBytes = 0;      // written after the snapshot
    bool HasSnapshot = false;   // the file holds this drawing (else: nothing to recover)
    bool SnapshotDue = false;   // the records no longer add up: a fresh snapshot is next
    bool CutDue = false;        // the drawing was saved: the file goes back to its header
    StepWriter Pending;         // frames to append at End
    StepWriter Replacement;     // frames to follow the snapshot in the new file under way
    bool ReplaceDue = false;    // a new file is under way (File.Replacing()): putting it in place is the next write
    bool ReplacementSnapshot = false;  // and it holds a snapshot
    uint64_t ReplacementHeaderEnd = 0;
    uint64_t ReplacementSnapshotBytes = 0;
    SessionRecord Written;      // the session as the records have it (ChangedAt aside)
    SessionRecord Now;          // the session after the key, kept for its texts' room
    int64_t ChangedAt = 0;      // Unix seconds of the last change
    bool Failing = false;       // the last write failed (or no file could be made)
    int64_t FailedAtMs = 0;
    bool Told = false;          // the user was told of the failing condition
    bool Unsynced = false;      // written since the last sync
    int64_t WrittenAtMs = 0;    // of the last write (kWriteTimeUnread: not read yet)
    bool InKeyRead = false;     // the main loop waits for its next key (nothing covers the drawing)
    bool MessageUp = false;     // the failure message stands on row 23
    Cell MessageSave[kScreenColumns];
    uint64_t Writes = 0, Syncs = 0, Snapshots = 0;
};

Keeper keeper;

// While failing, a fresh snapshot of a large drawing is tried at most this often.
constexpr int64_t kRetryAfterMs = 2000;

// The coarse clock: read after every write, and a few milliseconds are
// nothing beside the second before the sync.
int64_t MonotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int64_t UnixNow() { return static_cast<int64_t>(::time(nullptr)); }

// Where the next frames go: after the replacement when one is due.
StepWriter& Target() { return keeper.ReplaceDue ? keeper.Replacement : keeper.Pending; }
// Whether the file, once the waiting write is done, holds the drawing.
bool HoldsDrawing() { return keeper.ReplaceDue ? keeper.ReplacementSnapshot : keeper.HasSnapshot && !keeper.CutDue; }

void AppendStep(RecordType type, const uint8_t* record, size_t size) {
    if (!keeper.Active) return;
    // A key that loaded or saved the drawing: the end of the key decides.
    if (!DrawingFile.Unsaved || DrawingFile.MatchedThisKey) return;
    if (!HoldsDrawing() || keeper.SnapshotDue) return;  // the coming snapshot has it
    platform::WithdrawPendingWrite();  // the buffer may move
    keeper.ChangedAt = UnixNow();
    // Framed in place: no copy of its own at every key.
    StepWriter& target = Target();
    const size_t frame = BeginFrame(target, type);
    WriteStepPayload(target, keeper.ChangedAt, record, size);
    EndFrame(target, frame);
    // Replayed, the record leaves the page and cursor it holds: the session
    // as the records have it is there too, so that a key whose cursor is
    // where its step put it needs no place record after it.
    const StepReplay how = type == RecordType::Undo ? StepReplay::Undo : type == RecordType::Redo ? StepReplay::Redo : StepReplay::Do;
    PlaceAfterReplay(record, size, how, keeper.Written.Page, keeper.Written.Row, keeper.Written.Column);
}

void OnKept(const uint8_t* record, size_t size) { AppendStep(RecordType::Step, record, size); }
void OnUndone(const uint8_t* record, size_t size) { AppendStep(RecordType::Undo, record, size); }
void OnRedone(const uint8_t* record, size_t size) { AppendStep(RecordType::Redo, record, size); }
void OnRestarted() {
    if (keeper.Active) keeper.SnapshotDue = true;
}

// The preamble and header of a file for the drawing as it is now.
void WriteHead(StepWriter& out) {
    WritePreamble(out);
    StepWriter header;
    WriteKeeper(header, keeper.Who);
    WriteFrame(out, RecordType::Header, header.Data(), header.Size());
}

void DropWaitingFrames() {
    platform::WithdrawPendingWrite();
    keeper.Pending.Clear();
    keeper.Replacement.Release();
    keeper.File.AbandonReplacement();
    keeper.ReplaceDue = false;
}

void Fail();
bool FileReady();

// The snapshot frame of the drawing as it is now, appended to the new file a
// piece at a time: its length and checksum are written over its opening once
// the last piece is out. ReplacementSnapshotBytes follows the pieces, so that
// a snapshot that fails late is not tried again at every key.
int StreamSnapshot(const SessionRecord& session) {
    platform::KeptFile& file = keeper.File;
    const uint64_t frameStart = file.ReplacementSize();
    FrameSum frame(RecordType::Snapshot);
    if (const int error = file.AppendReplacement(frame.Opening(), FrameSum::kOpeningBytes)) return error;
    StepWriter piece;
    const int error = WriteSnapshotInPieces(piece, session, [&](StepWriter& out) {
        frame.Add(out.Data(), out.Size());
        const int failure = file.AppendReplacement(out.Data(), out.Size());
        keeper.ReplacementSnapshotBytes = file.ReplacementSize() - keeper.ReplacementHeaderEnd;
        return failure;
    });
    if (error != 0) return error;
    uint8_t head[kFrameBytes];
    if (!frame.Head(head)) return EFBIG;
    return file.WriteReplacementAt(frameStart, head, sizeof head);
}

// The new file's header and, given a session, the snapshot.
int StreamReplacement(const SessionRecord* session) {
    if (!FileReady()) return EIO;
    if (const int error = keeper.File.BeginReplacement()) return error;
    StepWriter head;
    WriteHead(head);
    keeper.ReplacementHeaderEnd = head.Size();
    int error = head.Failed() ? ENOMEM : keeper.File.AppendReplacement(head.Data(), head.Size());
    if (error == 0 && session != nullptr) {
        SessionRecord stamped = *session;
        stamped.ChangedAt = keeper.ChangedAt;
        error = StreamSnapshot(stamped);
    }
    if (error != 0) keeper.File.AbandonReplacement();
    return error;
}

// The whole file afresh, to replace the one on disk: the header and, for an
// unsaved drawing, its snapshot. Written to the new file now, not at the
// next Flush: the drawing is as this key left it (between two keys of the
// main loop), and it goes out a piece at a time, never held whole. The
// frames of this key and of those before it are in the snapshot and are
// dropped; the keys after it until the next Flush frame their records into
// Replacement (Target()), which that Flush appends once, after the
// snapshot, before it syncs the new file and renames it into place. Until
// then the old file is the one named, whole.
void BuildReplacement(const SessionRecord* session) {
    DropWaitingFrames();
    keeper.CutDue = false;
    keeper.ReplacementSnapshot = session != nullptr;
    keeper.ReplacementSnapshotBytes = 0;
    if (session != nullptr) keeper.Written = *session;
    if (StreamReplacement(session) != 0) {
        Fail();  // said at the next update; tried again at a later key
        return;
    }
    keeper.SnapshotDue = false;
    keeper.ReplaceDue = true;
}

// The session after the key: a place record when only the place or a mode
// changed (as after most keys), else the whole session.
void AppendSession(SessionRecord& session) {
    platform::WithdrawPendingWrite();
    const bool placeOnly = SameBesidesPlace(session, keeper.Written);
    session.ChangedAt = keeper.ChangedAt;  // stamped for the record alone
    StepWriter& target = Target();
    const size_t frame = BeginFrame(target, placeOnly ? RecordType::Place : RecordType::Session);
    if (placeOnly) WritePlace(target, session);
    else WriteSession(target, session);
    EndFrame(target, frame);
    session.ChangedAt = 0;
    if (placeOnly) CopyPlace(session, keeper.Written);  // the texts are the same: not copied again
    else keeper.Written = session;
}

void Fail() {
    keeper.Failing = true;
    keeper.FailedAtMs = MonotonicMs();
    // What was not written goes with the next snapshot.
    DropWaitingFrames();
    keeper.CutDue = false;
    keeper.SnapshotDue = DrawingFile.Unsaved;
    if (!DrawingFile.Unsaved) keeper.CutDue = keeper.HasSnapshot;
}

void Succeed() {
    keeper.Failing = false;
    keeper.Told = false;
    ++keeper.Writes;
    keeper.Unsynced = true;
    keeper.WrittenAtMs = kWriteTimeUnread;
}

// Shows the failure on row 23 while the main loop waits for a key; the next
// key takes it down. Shown once for each time the condition comes.
void TellFailure() {
    if (!keeper.Failing || keeper.Told || !keeper.InKeyRead || keeper.MessageUp) return;
    keeper.Told = true;
    keeper.MessageUp = true;
    SaveRect(23, 0, 23, 79, keeper.MessageSave);
    static const std::string blanks(kScreenColumns, ' ');
    PutText(23, 0, Palette::Plain, blanks.c_str());
    PutText(23, 0, Palette::Error, kFailureMessage);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

// A file that could not be made at the start is made when there is
// something to write.
bool FileReady() {
    if (keeper.File.IsOpen()) return true;
    if (keeper.File.Create(keeper.Path) != 0) return false;
    StepWriter head;
    WriteHead(head);
    if (head.Failed() || keeper.File.WriteAt(0, head.Data(), head.Size()) != 0) {
        keeper.File.Remove();
        return false;
    }
    keeper.End = keeper.HeaderEnd = head.Size();
    keeper.HasSnapshot = false;
    if (!keeper.ReplaceDue && keeper.Pending.Size() > 0) {
        // Those frames follow a snapshot the new file does not have.
        keeper.Pending.Clear();
        keeper.SnapshotDue = true;
    }
    return true;
}

int WritePending() {
    platform::PublishPendingWrite(keeper.File.Descriptor(), keeper.End, keeper.Pending.Data(), keeper.Pending.Size());
    const int error = keeper.Pending.Failed() ? ENOMEM : keeper.File.Append(keeper.End, keeper.Pending.Data(), keeper.Pending.Size());
    platform::WithdrawPendingWrite();
    if (error != 0) return error;
    keeper.End += keeper.Pending.Size();
    keeper.LogBytes += keeper.Pending.Size();
    keeper.Pending.Clear();
    return 0;
}

// The frames since the snapshot go after it, and the new file into place.
int WriteReplacement() {
    platform::KeptFile& file = keeper.File;
    int error = keeper.Replacement.Failed() ? ENOMEM : 0;
    if (error == 0 && keeper.Replacement.Size() > 0)
        error = file.AppendReplacement(keeper.Replacement.Data(), keeper.Replacement.Size());
    const uint64_t size = file.ReplacementSize();
    // Over a file that holds no drawing yet (the first change, or the first
    // after a save) nothing a power cut could take is at stake: the new file
    // takes the name at once and is synced with the idle sync, so that the
    // first key of a large drawing does not wait for its snapshot to reach
    // the disk. Over a snapshot, the new one is on the disk before the name.
    if (error == 0) error = file.CommitReplacement(keeper.HasSnapshot && !keeper.CutDue);
    if (error != 0) return error;  // Fail() gives the new file up
    keeper.End = size;
    keeper.HeaderEnd = keeper.ReplacementHeaderEnd;
    keeper.SnapshotBytes = keeper.ReplacementSnapshotBytes;
    keeper.LogBytes = keeper.End - keeper.HeaderEnd - keeper.SnapshotBytes;
    keeper.HasSnapshot = keeper.ReplacementSnapshot;
    if (keeper.HasSnapshot) ++keeper.Snapshots;
    keeper.ReplaceDue = false;
    keeper.Replacement.Release();
    return 0;
}

int WriteCut() {
    if (const int error = keeper.File.Truncate(keeper.HeaderEnd)) return error;
    keeper.End = keeper.HeaderEnd;
    keeper.CutDue = false;
    keeper.HasSnapshot = false;
    return 0;
}

// The one write before the screen is brought up to date.
void Flush() {
    const bool work = keeper.ReplaceDue || keeper.CutDue || keeper.Pending.Size() > 0;
    if (keeper.Active && work) {
        int error = FileReady() ? 0 : EIO;
        if (error == 0 && keeper.ReplaceDue) error = WriteReplacement();
        else if (error == 0 && keeper.CutDue) error = WriteCut();
        else if (error == 0 && keeper.Pending.Size() > 0) error = WritePending();
        if (error == 0) Succeed();
        else Fail();
    }
    TellFailure();
}

int MsUntilSync() {
    if (!keeper.Unsynced) return -1;
    const int64_t now = MonotonicMs();
    // The write came with the screen update just before this wait: its time
    // is read here, once, and not at every write.
    if (keeper.WrittenAtMs == kWriteTimeUnread) keeper.WrittenAtMs = now;
    const int64_t left = keeper.WrittenAtMs + kSyncAfterMs - now;
    return left <= 0 ? 0 : static_cast<int>(left);
}

void Sync() {
    keeper.Unsynced = false;
    if (keeper.File.IsOpen() && keeper.File.Sync() == 0) ++keeper.Syncs;
}

void Attach() {
    HistoryWatch.Kept = OnKept;
    HistoryWatch.Undone = OnUndone;
    HistoryWatch.Redone = OnRedone;
    HistoryWatch.Restarted = OnRestarted;
    platform::BeforeDisplayUpdate = Flush;
    platform::KeyIdleWork.MsUntilDue = MsUntilSync;
    platform::KeyIdleWork.Run = Sync;
}

void ResetKeeper() {
    platform::WithdrawPendingWrite();
    const uint64_t writes = keeper.Writes, syncs = keeper.Syncs, snapshots = keeper.Snapshots;
    keeper.~Keeper();
    new (&keeper) Keeper();
    keeper.Writes = writes;
    keeper.Syncs = syncs;
    keeper.Snapshots = snapshots;
}

void BeginWith(const std::string& path, const std::string& drawingPath) {
    ResetKeeper();
    keeper.Path = path;
    keeper.Who.ProcessId = static_cast<uint64_t>(getpid());
    keeper.Who.StartTime = UnixNow();
    keeper.Who.Path = drawingPath;
    keeper.Active = !KeepingDisabled;
    keeper.Written = SessionNow();
    Attach();
}

std::string DrawingPathOf(const SessionRecord& session) {
    if (session.FileName.empty()) return "";
    return FullPathOf(session.FileName[0] == '/' ? session.FileName : session.Directory + "/" + session.FileName);
}

}  // namespace

bool StartKeeping(const std::string& path, const std::string& drawingPath) {
    BeginWith(path, drawingPath);
    if (!keeper.Active) return true;
    if (FileReady()) return true;
    keeper.Failing = true;  // told at the first update; tried again with the first change
    keeper.FailedAtMs = MonotonicMs();
    return false;
}

bool TakeLeftFile(const std::string& path, const std::string& drawingPath) {
    BeginWith(path, drawingPath);
    keeper.Active = false;  // until the drawing is recovered
    return keeper.File.Take(path) == 0;
}

void KeepRecoveredDrawing() {
    keeper.Active = !KeepingDisabled && keeper.File.IsOpen();
    if (!keeper.Active) return;
    keeper.Who.Path = DrawingPathOf(SessionNow());
    keeper.HasSnapshot = true;  // the file holds the drawing just recovered
    keeper.ChangedAt = UnixNow();
    const SessionRecord session = SessionNow();
    BuildReplacement(&session);
}

void KeepNothing() {
    ResetKeeper();
    keeper.Failing = true;
    platform::BeforeDisplayUpdate = Flush;
}

void StopKeeping() {
    ResetKeeper();
    HistoryWatch = HistoryWatcher{};
    platform::BeforeDisplayUpdate = nullptr;
    platform::KeyIdleWork = platform::IdleWork{};
}

void RemoveKeptFile() {
    DropWaitingFrames();
    keeper.File.Remove();
    keeper.Active = false;
}

void EndKey() {
    if (!keeper.Active) return;
    SessionRecord& session = keeper.Now;
    FillSession(session);
    const bool renamed = session.FileName != keeper.Written.FileName || session.Directory != keeper.Written.Directory;
    if (renamed) keeper.Who.Path = DrawingPathOf(session);
    if (!DrawingFile.Unsaved) {
        // As saved: nothing to recover. The file goes back to its header, or
        // is made afresh when the header must name another drawing.
        const bool held = keeper.HasSnapshot;
        DropWaitingFrames();
        keeper.SnapshotDue = false;
        if (renamed) BuildReplacement(nullptr);
        else keeper.CutDue = held;
        keeper.Written = session;
        return;
    }
    if (renamed || (!HoldsDrawing() && !keeper.SnapshotDue)) keeper.SnapshotDue = true;
    if (keeper.ChangedAt == 0) keeper.ChangedAt = UnixNow();
    // While failing, a large drawing's snapshot is not built again at every key.
    const bool mayTry = !keeper.Failing || std::max(keeper.SnapshotBytes, keeper.ReplacementSnapshotBytes) < kSmallestLogBytes ||
                        MonotonicMs() - keeper.FailedAtMs >= kRetryAfterMs;
    if (keeper.SnapshotDue) {
        if (mayTry) BuildReplacement(&session);
    } else if (!(session == keeper.Written)) {
        AppendSession(session);
    }
    if (!keeper.ReplaceDue && keeper.LogBytes + keeper.Pending.Size() > std::max(keeper.SnapshotBytes, kSmallestLogBytes))
        BuildReplacement(&session);
    if (keeper.File.IsOpen() && !keeper.ReplaceDue && keeper.Pending.Size() > 0)
        platform::PublishPendingWrite(keeper.File.Descriptor(), keeper.End, keeper.Pending.Data(), keeper.Pending.Size());
}

void DrawingReady() {
    keeper.Written = SessionNow();
    keeper.SnapshotDue = false;
}

void StartKeyRead() { keeper.InKeyRead = true; }

void EndKeyRead() {
    keeper.InKeyRead = false;
    if (!keeper.MessageUp) return;
    keeper.MessageUp = false;
    RestoreRect(23, 0, 23, 79, keeper.MessageSave);
}

KeeperFigures KeeperNow() {
    KeeperFigures figures;
    figures.Keeping = keeper.Active && keeper.File.IsOpen();
    figures.Path = keeper.File.Path();
    figures.Writes = keeper.Writes;
    figures.Syncs = keeper.Syncs;
    figures.Snapshots = keeper.Snapshots;
    figures.Failing = keeper.Failing;
    return figures;
}

}  // namespace recovery
