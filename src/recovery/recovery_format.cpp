#include "recovery/recovery_format.h"

#include <cstring>

#include "core/editor_state.h"
#include "pages/page_list.h"

namespace recovery {
namespace {

// The CRC-32 table of the reflected polynomial 0xEDB88320, eight tables deep
// so that eight bytes go at a time.
struct CrcTables {
    uint32_t Table[8][256];
    CrcTables() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            Table[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (int t = 1; t < 8; ++t) Table[t][n] = (Table[t - 1][n] >> 8) ^ Table[0][Table[t - 1][n] & 0xFF];
    }
};
const CrcTables crcTables;

void PutWord(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetWord(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

void WriteText(StepWriter& out, const std::string& text) {
    out.Number(text.size());
    out.Bytes(text.data(), text.size());
}

// Reads what the writer wrote, refusing anything past the end.
class FieldReader {
public:
    FieldReader(const uint8_t* bytes, size_t size) : at_(bytes), end_(bytes + size), start_(bytes) {}

    uint64_t Number() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ == end_) return Fail();
            const uint8_t byte = *at_++;
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        return Fail();  // more than ten bytes: not one of ours
    }
    // A number that must lie within [0, limit].
    uint64_t Bounded(uint64_t limit) {
        const uint64_t value = Number();
        if (value > limit) return Fail();
        return value;
    }
    std::string Text(size_t limit) {
        const uint64_t length = Bounded(limit);
        if (!ok_ || length > static_cast<size_t>(end_ - at_)) {
            Fail();
            return "";
        }
        std::string text(reinterpret_cast<const char*>(at_), static_cast<size_t>(length));
        at_ += length;
        return text;
    }
    bool Ok() const { return ok_; }
    size_t Used() const { return static_cast<size_t>(at_ - start_); }

private:
    uint64_t Fail() {
        ok_ = false;
        at_ = end_;
        return 0;
    }
    const uint8_t* at_;
    const uint8_t* end_;
    const uint8_t* start_;
    bool ok_ = true;
};

bool ReadKeeper(const uint8_t* bytes, size_t size, KeeperRecord& keeper) {
    FieldReader in(bytes, size);
    keeper.ProcessId = in.Number();
    keeper.StartTime = static_cast<int64_t>(in.Number());
    keeper.Path = in.Text(kMaxPathBytes);
    return in.Ok() && in.Used() == size;
}

// One frame at `offset`; false when the bytes there are not a whole frame
// with a good checksum and a known type.
bool ReadFrame(const uint8_t* bytes, size_t size, size_t offset, FrameSpan& frame, size_t& next) {
    if (size - offset < kFrameBytes) return false;
    const uint32_t length = GetWord(bytes + offset);
    const uint32_t checksum = GetWord(bytes + offset + 4);
    if (length == 0 || length > size - offset - kFrameBytes) return false;
    const uint8_t* body = bytes + offset + kFrameBytes;
    if (Crc32(body, length) != checksum) return false;
    if (body[0] < static_cast<uint8_t>(RecordType::Header) || body[0] > static_cast<uint8_t>(RecordType::Place))
        return false;
    frame = FrameSpan{static_cast<RecordType>(body[0]), offset + kFrameBytes + 1, length - 1u};
    next = offset + kFrameBytes + length;
    return true;
}

bool ReadStepTime(const uint8_t* bytes, size_t size, int64_t& time) {
    const uint8_t* record = nullptr;
    size_t recordSize = 0;
    return SplitStepPayload(bytes, size, time, record, recordSize);
}

RecoveryContents Unreadable(const char* problem) {
    RecoveryContents contents;
    contents.Problem = problem;
    return contents;
}

}  // namespace

static uint32_t CrcUpdate(uint32_t c, const uint8_t* bytes, size_t count) {
    const auto& t = crcTables.Table;
    while (count >= 8) {
        const uint32_t low = c ^ GetWord(bytes);
        const uint32_t high = GetWord(bytes + 4);
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
            t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
        bytes += 8;
        count -= 8;
    }
    // The short frames written at every key end in a few bytes: four of
    // them at once before the last one to three.
    if (count >= 4) {
        const uint32_t low = c ^ GetWord(bytes);
        c = t[3][low & 0xFF] ^ t[2][(low >> 8) & 0xFF] ^ t[1][(low >> 16) & 0xFF] ^ t[0][low >> 24];
        bytes += 4;
        count -= 4;
    }
    while (count-- > 0) c = t[0][(c ^ *bytes++) & 0xFF] ^ (c >> 8);
    return c;
}

uint32_t Crc32(const uint8_t* bytes, size_t count) { return CrcUpdate(0xFFFFFFFFu, bytes, count) ^ 0xFFFFFFFFu; }

void WritePreamble(StepWriter& out) {
    uint8_t version[4];
    PutWord(version, kVersion);
    out.Bytes(kMagic, sizeof kMagic);
    out.Bytes(version, sizeof version);
}

void WriteFrame(StepWriter& out, RecordType type, const uint8_t* payload, size_t size) {
    const uint8_t typeByte = static_cast<uint8_t>(type);
    // The checksum of the type byte and the payload, as one body.
    const uint32_t c = CrcUpdate(CrcUpdate(0xFFFFFFFFu, &typeByte, 1), payload, size);
    uint8_t frame[kFrameBytes];
    PutWord(frame, static_cast<uint32_t>(size + 1));
    PutWord(frame + 4, c ^ 0xFFFFFFFFu);
    out.Bytes(frame, sizeof frame);
    out.Bytes(&typeByte, 1);
    out.Bytes(payload, size);
}

void WriteStepPayload(StepWriter& out, int64_t time, const uint8_t* record, size_t size) {
    out.Number(static_cast<size_t>(time));
    out.Bytes(record, size);
}

bool SplitStepPayload(const uint8_t* payload, size_t size, int64_t& time, const uint8_t*& record, size_t& recordSize) {
    FieldReader in(payload, size);
    time = static_cast<int64_t>(in.Number());
    if (!in.Ok() || in.Used() >= size) return false;  // a record follows the time
    record = payload + in.Used();
    recordSize = size - in.Used();
    return true;
}

size_t BeginFrame(StepWriter& out, RecordType type) {
    const size_t start = out.Size();
    const uint8_t head[kFrameBytes + 1] = {0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(type)};
    out.Bytes(head, sizeof head);
    return start;
}

void EndFrame(StepWriter& out, size_t frameStart) {
    if (out.Failed() || out.Size() < frameStart + kFrameBytes + 1) return;
    const size_t length = out.Size() - frameStart - kFrameBytes;
    uint8_t head[kFrameBytes];
    PutWord(head, static_cast<uint32_t>(length));
    PutWord(head + 4, Crc32(out.Data() + frameStart + kFrameBytes, length));
    out.Overwrite(frameStart, head, sizeof head);
}

FrameSum::FrameSum(RecordType type) {
    opening_[kFrameBytes] = static_cast<uint8_t>(type);
    crc_ = CrcUpdate(0xFFFFFFFFu, &opening_[kFrameBytes], 1);
}

void FrameSum::Add(const uint8_t* payload, size_t size) {
    crc_ = CrcUpdate(crc_, payload, size);
    length_ += size;
}

bool FrameSum::Head(uint8_t head[kFrameBytes]) const {
    if (length_ > UINT32_MAX) return false;
    PutWord(head, static_cast<uint32_t>(length_));
    PutWord(head + 4, crc_ ^ 0xFFFFFFFFu);
    return true;
}

void WriteKeeper(StepWriter& out, const KeeperRecord& keeper) {
    out.Number(keeper.ProcessId);
    out.Number(static_cast<size_t>(keeper.StartTime));
    WriteText(out, keeper.Path);
}

namespace {

// The session's place and modes, which the place record holds alone; the
// flags are the session's own (bright backgrounds, unsaved, and for a whole
// session whether the file's identity is known and how ANSI art is saved).
void WritePlaceFields(StepWriter& out, const SessionRecord& session, uint64_t flags) {
    // Put together here and added at once: written after most keys.
    const size_t fields[] = {static_cast<size_t>(session.ChangedAt), session.Page, static_cast<size_t>(session.Row),
                             static_cast<size_t>(session.Column), session.PageCount, static_cast<size_t>(session.TextColor),
                             static_cast<size_t>(session.ClearColor), session.InsertMode ? 1u : 0u,
                             static_cast<size_t>(session.CharacterSet),
                             flags | (session.BrightBackgrounds ? 1u : 0u) | (session.Unsaved ? 2u : 0u)};
    uint8_t bytes[sizeof fields / sizeof fields[0] * kMostNumberBytes];
    size_t used = 0;
    for (const size_t field : fields) used += WriteNumberForwards(bytes + used, field);
    out.Bytes(bytes, used);
}

// The flags read back: `flagLimit` 31 for a whole session, 3 for a place.
uint64_t ReadPlaceFields(FieldReader& in, SessionRecord& read, uint64_t flagLimit) {
    read.ChangedAt = static_cast<int64_t>(in.Number());
    read.Page = in.Bounded(kMaxPages - 1);
    read.Row = static_cast<int>(in.Bounded(kLastDrawingRow));
    read.Column = static_cast<int>(in.Bounded(kScreenColumns - 1));
    read.PageCount = in.Bounded(kMaxPages);
    read.TextColor = static_cast<int>(in.Bounded(255));
    read.ClearColor = static_cast<int>(in.Bounded(255));
    read.InsertMode = in.Bounded(1) != 0;
    read.CharacterSet = static_cast<int>(in.Bounded(9));
    const uint64_t flags = in.Bounded(flagLimit);
    read.BrightBackgrounds = (flags & 1) != 0;
    read.Unsaved = (flags & 2) != 0;
    return flags;
}

}  // namespace

void WriteSession(StepWriter& out, const SessionRecord& session) {
    WritePlaceFields(out, session,
                     (session.Disk.Known ? 4u : 0u) | (session.AnsiUtf8 ? 8u : 0u) | (session.AnsiCrLf ? 16u : 0u));
    out.Number(session.Disk.Device);
    out.Number(session.Disk.Inode);
    out.Number(session.Disk.Size);
    out.Number(static_cast<size_t>(session.Disk.ModifiedSeconds));
    out.Number(static_cast<size_t>(session.Disk.ModifiedNanoseconds));
    WriteText(out, session.FileName);
    WriteText(out, session.Directory);
    WriteText(out, session.Sauce);
}

void WritePlace(StepWriter& out, const SessionRecord& session) { WritePlaceFields(out, session, 0); }

bool SameBesidesPlace(const SessionRecord& a, const SessionRecord& b) {
    return a.Disk == b.Disk && a.FileName == b.FileName && a.Directory == b.Directory && a.Sauce == b.Sauce &&
           a.AnsiUtf8 == b.AnsiUtf8 && a.AnsiCrLf == b.AnsiCrLf;
}

void CopyPlace(const SessionRecord& from, SessionRecord& to) {
    to.ChangedAt = from.ChangedAt;
    to.Page = from.Page;
    to.Row = from.Row;
    to.Column = from.Column;
    to.PageCount = from.PageCount;
    to.TextColor = from.TextColor;
    to.ClearColor = from.ClearColor;
    to.InsertMode = from.InsertMode;
    to.CharacterSet = from.CharacterSet;
    to.BrightBackgrounds = from.BrightBackgrounds;
    to.Unsaved = from.Unsaved;
}

bool ReadPlace(const uint8_t* bytes, size_t size, SessionRecord& session) {
    FieldReader in(bytes, size);
    SessionRecord read = session;
    ReadPlaceFields(in, read, 3);
    if (!in.Ok() || in.Used() != size || read.PageCount == 0 || read.Page >= read.PageCount) return false;
    session = std::move(read);
    return true;
}

bool ReadSession(const uint8_t* bytes, size_t size, SessionRecord& session, size_t& used) {
    FieldReader in(bytes, size);
    SessionRecord read;
    // The two ANSI bits came later: a file without them reads as before.
    const uint64_t flags = ReadPlaceFields(in, read, 31);
    read.Disk.Known = (flags & 4) != 0;
    read.AnsiUtf8 = (flags & 8) != 0;
    read.AnsiCrLf = (flags & 16) != 0;
    read.Disk.Device = in.Number();
    read.Disk.Inode = in.Number();
    read.Disk.Size = in.Number();
    read.Disk.ModifiedSeconds = static_cast<int64_t>(in.Number());
    read.Disk.ModifiedNanoseconds = static_cast<int64_t>(in.Number());
    read.FileName = in.Text(kNameTextSize - 1);
    read.Directory = in.Text(kMaxPathBytes);
    read.Sauce = in.Text(kMaxSauceBytes);
    if (!in.Ok() || read.PageCount == 0 || read.Page >= read.PageCount) return false;
    if (read.FileName.find('\0') != std::string::npos) return false;
    session = std::move(read);
    used = in.Used();
    return true;
}

// Whether the bytes are all zero: what the editor reserves after the last
// record while it runs (a length of zero is no record), left so by one that
// was killed.
namespace {
bool OnlyZeros(const uint8_t* bytes, size_t count) {
    return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}
}  // namespace

RecoveryContents ReadRecovery(const uint8_t* bytes, size_t size) {
    if (size == 0) return Unreadable("The Recovery File Is Empty");
    if (size < kPreambleBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return Unreadable("Not A Recovery File");
    if (GetWord(bytes + sizeof kMagic) != kVersion) return Unreadable("Written By Another Version Of Tessela");
    RecoveryContents contents;
    FrameSpan frame{};
    size_t next = 0;
    if (!ReadFrame(bytes, size, kPreambleBytes, frame, next) || frame.Type != RecordType::Header ||
        !ReadKeeper(bytes + frame.Offset, frame.Size, contents.Keeper))
        return Unreadable("The Recovery File Is Damaged");
    contents.Outcome = RecoveryContents::State::Clean;
    contents.WholeBytes = next;
    size_t offset = next;
    while (offset < size) {
        if (OnlyZeros(bytes + offset, size - offset)) break;  // the space kept for records to come
        if (!ReadFrame(bytes, size, offset, frame, next)) {
            contents.Damaged = true;
            break;
        }
        const uint8_t* payload = bytes + frame.Offset;
        bool fits = false;
        if (frame.Type == RecordType::Snapshot) {
            // A snapshot starts the drawing afresh; what came before is replaced.
            size_t used = 0;
            SessionRecord session;
            fits = ReadSession(payload, frame.Size, session, used);
            if (fits) {
                contents.Log.clear();
                contents.Session = session;
                contents.Outcome = RecoveryContents::State::Recoverable;
            }
        } else if (contents.Outcome != RecoveryContents::State::Recoverable) {
            fits = false;  // a log record with no snapshot before it
        } else if (frame.Type == RecordType::Session) {
            size_t used = 0;
            SessionRecord session;
            fits = ReadSession(payload, frame.Size, session, used) && used == frame.Size;
            if (fits) contents.Session = session;
        } else if (frame.Type == RecordType::Place) {
            fits = ReadPlace(payload, frame.Size, contents.Session);
        } else if (frame.Type != RecordType::Header) {
            int64_t time = 0;
            fits = ReadStepTime(payload, frame.Size, time);
            if (fits) contents.Session.ChangedAt = time;
        }
        if (!fits) {
            contents.Damaged = true;
            break;
        }
        contents.Log.push_back(frame);
        contents.WholeBytes = next;
        offset = next;
    }
    if (contents.Outcome == RecoveryContents::State::Clean && contents.Damaged)
        return Unreadable("The Recovery File Is Damaged");
    return contents;
}

}  // namespace recovery
