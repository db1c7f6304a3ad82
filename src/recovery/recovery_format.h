// The recovery file: what an editor keeps on disk so that a drawing outlives
// the editor, whatever ends it.
//
// Layout. The file opens with the eight bytes "TslRecov" and a version number
// (four bytes, little-endian). Records follow, each framed as
//   length   four bytes, little-endian: the bytes of the body
//   checksum four bytes, little-endian: CRC-32 (the zlib one) of the body
//   body     a type byte, then the payload
// Numbers in payloads are the history's variable-length numbers
// (pages/step_bytes.h); a text is its length and its bytes.
//
//   Header   (first, always): the editor's process id, its start time (Unix
//            seconds), the drawing's full path (empty for an unnamed one)
//   Snapshot the session (below), then every page's cells (rows 0-23) as
//            the history writes whole pages
//   Step     the time (Unix seconds), then one record of the undo history,
//   Undo     exactly as the history keeps it: made (Step), taken back (Undo)
//   Redo     or made again (Redo)
//   Session  the session as it is now, after the records before it
//   Place    the session's place and modes alone (its fields up to the
//            flags, which hold bright backgrounds and unsaved), the rest as
//            the session before it: what a typed key or a move changes,
//            written after every such key, so it is kept short
//
// The session: the time of the last change, the page shown (from 0), the
// cursor row and column, the page count, the text and clear colours, insert
// mode, the character set, flags (bright backgrounds, unsaved, file identity
// known), the identity of the drawing's file when the drawing last matched it
// (device, inode, size, modification time in seconds and nanoseconds), the
// file name as the editor has it, the working directory it is relative to,
// and the SAUCE record the drawing is saved with.
//
// A file holds a header, then either nothing more (nothing to recover: the
// drawing was as saved) or a snapshot and the log of what followed it.
// Written one whole update at a time, appended; replaced whole (a fresh
// snapshot) once the log outgrows the snapshot. While an editor holds the
// file (and when one was killed) zeros follow the last record, the room kept
// for the records to come: no record has a length of zero, so zeros from
// where a record would start to the end of the file are the end, not damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pages/step_bytes.h"
#include "platform/file_identity.h"

namespace recovery {

constexpr char kMagic[8] = {'T', 's', 'l', 'R', 'e', 'c', 'o', 'v'};
constexpr uint32_t kVersion = 1;
constexpr size_t kPreambleBytes = sizeof kMagic + 4;
constexpr size_t kFrameBytes = 8;  // length and checksum before each body

enum class RecordType : uint8_t { Header = 1, Snapshot = 2, Step = 3, Undo = 4, Redo = 5, Session = 6, Place = 7 };

// The editor that keeps the file.
struct KeeperRecord {
    uint64_t ProcessId = 0;
    int64_t StartTime = 0;
    std::string Path;  // the drawing's full path; empty for an unnamed drawing
};

// Everything of the editor's state that the drawing's records do not hold.
struct SessionRecord {
    int64_t ChangedAt = 0;  // Unix seconds of the last change
    size_t Page = 0;        // the page shown, from 0
    int Row = 0;
    int Column = 0;
    size_t PageCount = 1;
    int TextColor = 15;
    int ClearColor = 7;
    bool InsertMode = false;
    int CharacterSet = 0;
    bool BrightBackgrounds = false;
    bool Unsaved = true;
    bool AnsiUtf8 = false;   // ANSI art is saved in UTF-8 (else code page 437)
    bool AnsiCrLf = false;   // and with CR LF after full rows (else the wrap)
    platform::FileIdentity Disk;
    std::string FileName;   // as the editor has it (maybe relative)
    std::string Directory;  // the working directory FileName is relative to
    std::string Sauce;      // the SAUCE record the drawing is saved with

    // The same session, field by field (the file identity by every field).
    bool operator==(const SessionRecord&) const = default;
};

// The checksum of the frames.
uint32_t Crc32(const uint8_t* bytes, size_t count);

// Appends the preamble / one framed record to `out`.
void WritePreamble(StepWriter& out);
void WriteFrame(StepWriter& out, RecordType type, const uint8_t* payload, size_t size);

// A frame whose payload is written straight after it (a snapshot of many
// pages, not copied twice): begin it, write the payload into `out`, end it.
size_t BeginFrame(StepWriter& out, RecordType type);
void EndFrame(StepWriter& out, size_t frameStart);

// A frame whose payload goes out a piece at a time and is never held whole
// (a snapshot of many pages): its opening bytes first, as BeginFrame writes
// them (no length or checksum yet, then the type), each piece of the payload
// added as it goes out, and the head worked out at the end to be written
// over the opening's first kFrameBytes.
class FrameSum {
public:
    static constexpr size_t kOpeningBytes = kFrameBytes + 1;
    explicit FrameSum(RecordType type);
    const uint8_t* Opening() const { return opening_; }
    void Add(const uint8_t* payload, size_t size);
    // The length and checksum; false when the body is too long for a frame.
    bool Head(uint8_t head[kFrameBytes]) const;

private:
    uint8_t opening_[kOpeningBytes] = {};
    uint32_t crc_;        // the checksum so far, before its final inversion
    uint64_t length_ = 1; // the body's bytes: the type and the payload so far
};

// Payloads.
void WriteKeeper(StepWriter& out, const KeeperRecord& keeper);
void WriteSession(StepWriter& out, const SessionRecord& session);
void WritePlace(StepWriter& out, const SessionRecord& session);
// Whether the two differ in their place and modes at most (a place record
// then says all that changed).
bool SameBesidesPlace(const SessionRecord& a, const SessionRecord& b);
// The place and modes of `from` into `to`; the rest of `to` stays.
void CopyPlace(const SessionRecord& from, SessionRecord& to);
// Reads a place payload into `session` (which has the rest); false, with the
// session as it was, when it is malformed or not wholly used.
bool ReadPlace(const uint8_t* bytes, size_t size, SessionRecord& session);

// A frame found in a file: its type and where its payload lies.
struct FrameSpan {
    RecordType Type;
    size_t Offset;  // of the payload in the file's bytes
    size_t Size;
};

// What a file holds, as far as it can be read back.
struct RecoveryContents {
    enum class State {
        Unreadable,  // not a recovery file, another version, or its header or snapshot damaged
        Clean,       // a header and nothing to recover
        Recoverable, // a snapshot and maybe a log
    };
    State Outcome = State::Unreadable;
    std::string Problem;       // why it is unreadable, for the user
    KeeperRecord Keeper;
    std::vector<FrameSpan> Log;  // the snapshot first, then the records after it
    SessionRecord Session;     // as of the last session record (or the snapshot)
    bool Damaged = false;      // bytes after the last whole record could not be read back
    size_t WholeBytes = 0;     // the file's bytes up to the end of its last whole record
};

// Reads a file's bytes; trusts no length or number in them.
RecoveryContents ReadRecovery(const uint8_t* bytes, size_t size);

// Reads a session payload (the start of a snapshot's); false when it is
// malformed. `used` gets the bytes it took.
bool ReadSession(const uint8_t* bytes, size_t size, SessionRecord& session, size_t& used);

// A Step, Undo or Redo payload: its time and the history's record.
void WriteStepPayload(StepWriter& out, int64_t time, const uint8_t* record, size_t size);
bool SplitStepPayload(const uint8_t* payload, size_t size, int64_t& time, const uint8_t*& record, size_t& recordSize);

// The most pages a drawing can have, and the longest texts a session holds.
constexpr size_t kMaxSauceBytes = 64 * 1024;
constexpr size_t kMaxPathBytes = 4096;

}  // namespace recovery
