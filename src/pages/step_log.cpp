#include "pages/step_log.h"

#include <cstring>

#include "pages/step_bytes.h"
#include "platform/memory.h"

namespace {

// A chunk holds this many bytes of records, or one record that is larger.
constexpr size_t kChunkBytes = 64 * 1024;

// The position moved back to the end of an earlier chunk when it stands at
// the beginning of one (records never span chunks).
template <typename Chunk>
void SkipBackOverChunkStarts(Chunk*& chunk, size_t& offset) {
    while (chunk != nullptr && offset == chunk->Begin && chunk->Prev != nullptr) {
        chunk = chunk->Prev;
        offset = chunk->Used;
    }
}

template <typename Chunk>
void SkipForwardOverChunkEnds(Chunk*& chunk, size_t& offset) {
    while (chunk != nullptr && offset == chunk->Used && chunk->Next != nullptr) {
        chunk = chunk->Next;
        offset = chunk->Begin;
    }
}

}  // namespace

void StepLog::RecordBefore(const StepChunk* chunk, size_t end, size_t& start, StepRecord& record) const {
    size_t suffix = 0;
    const size_t length = ReadNumberBackwards(chunk->Bytes + end, suffix);
    const size_t size = length >> 1;
    const size_t payloadStart = end - suffix - size;
    record = StepRecord{chunk->Bytes + payloadStart, size, (length & 1) != 0};
    start = payloadStart - suffix;  // the same number before the payload
}

void StepLog::RecordAt(const StepChunk* chunk, size_t start, size_t& end, StepRecord& record) const {
    StepReader reader(chunk->Bytes + start, chunk->Used - start);
    const size_t length = reader.Number();
    const size_t prefix = NumberLength(length);
    const size_t size = length >> 1;
    record = StepRecord{chunk->Bytes + start + prefix, size, (length & 1) != 0};
    end = start + prefix + size + prefix;
}

bool StepLog::Undoable(StepRecord& record) const {
    if (undoRecords_ == 0) return false;
    const StepChunk* chunk = at_;
    size_t offset = offset_;
    SkipBackOverChunkStarts(chunk, offset);
    size_t start = 0;
    RecordBefore(chunk, offset, start, record);
    return true;
}

void StepLog::StepBack() {
    if (undoRecords_ == 0) return;
    size_t offset = offset_;
    SkipBackOverChunkStarts(at_, offset);
    StepRecord record;
    RecordBefore(at_, offset, offset_, record);
    --undoRecords_;
    ++redoRecords_;
    undoJoins_ -= record.Joined;
    redoJoins_ += record.Joined;
}

bool StepLog::Redoable(StepRecord& record) const {
    if (redoRecords_ == 0) return false;
    const StepChunk* chunk = at_;
    size_t offset = offset_;
    SkipForwardOverChunkEnds(chunk, offset);
    size_t end = 0;
    RecordAt(chunk, offset, end, record);
    return true;
}

void StepLog::StepForward() {
    if (redoRecords_ == 0) return;
    size_t offset = offset_;
    SkipForwardOverChunkEnds(at_, offset);
    StepRecord record;
    RecordAt(at_, offset, offset_, record);
    ++undoRecords_;
    --redoRecords_;
    undoJoins_ += record.Joined;
    redoJoins_ -= record.Joined;
}

void StepLog::ReleaseChunk(StepChunk* chunk) {
    if (chunk->Prev != nullptr) chunk->Prev->Next = chunk->Next;
    else first_ = chunk->Next;
    if (chunk->Next != nullptr) chunk->Next->Prev = chunk->Prev;
    else last_ = chunk->Prev;
    bytes_ -= chunk->Capacity + sizeof(StepChunk);
    platform::Release(chunk->Bytes, chunk->Capacity);
    platform::Release(chunk);
}

void StepLog::DropRedoRecords() {
    if (at_ == nullptr) return;
    while (last_ != at_) ReleaseChunk(last_);
    at_->Used = offset_;
    redoRecords_ = 0;
    redoJoins_ = 0;
}

bool StepLog::Append(const uint8_t* payload, size_t size, bool joined) {
    DropRedoRecords();
    joined = joined && undoRecords_ > 0;  // the oldest record starts a step
    const size_t length = size * 2 + (joined ? 1 : 0);
    const size_t prefix = NumberLength(length);
    const size_t whole = prefix + size + prefix;
    if (last_ == nullptr || last_->Capacity - last_->Used < whole) {
        StepChunk* chunk = platform::Allocate<StepChunk>();
        const size_t capacity = whole > kChunkBytes ? whole : kChunkBytes;
        uint8_t* bytes = chunk == nullptr ? nullptr : platform::Allocate<uint8_t>(capacity);
        if (bytes == nullptr) {
            platform::Release(chunk);
            return false;
        }
        chunk->Bytes = bytes;
        chunk->Capacity = capacity;
        chunk->Prev = last_;
        if (last_ != nullptr) last_->Next = chunk;
        else first_ = chunk;
        last_ = chunk;
        bytes_ += capacity + sizeof(StepChunk);
        // An emptied chunk before it holds nothing more to keep.
        if (chunk->Prev != nullptr && chunk->Prev->Begin == chunk->Prev->Used) ReleaseChunk(chunk->Prev);
    }
    uint8_t* out = last_->Bytes + last_->Used;
    WriteNumberForwards(out, length);
    std::memcpy(out + prefix, payload, size);
    WriteNumberBackwards(out + whole, length);
    last_->Used += whole;
    at_ = last_;
    offset_ = last_->Used;
    ++undoRecords_;
    undoJoins_ += joined;
    return true;
}

void StepLog::DropOldestRecord() {
    StepChunk* oldest = first_;
    size_t offset = first_->Begin;
    SkipForwardOverChunkEnds(oldest, offset);
    size_t end = 0;
    StepRecord record;
    RecordAt(oldest, offset, end, record);
    while (first_ != oldest) ReleaseChunk(first_);  // emptied chunks before it
    oldest->Begin = end;
    --undoRecords_;
    undoJoins_ -= record.Joined;
    if (oldest->Begin == oldest->Used && oldest != at_) ReleaseChunk(oldest);
}

bool StepLog::OldestJoined() const {
    const StepChunk* oldest = first_;
    size_t offset = first_->Begin;
    SkipForwardOverChunkEnds(oldest, offset);
    size_t end = 0;
    StepRecord record;
    RecordAt(oldest, offset, end, record);
    return record.Joined;
}

void StepLog::DropOldest() {
    if (undoRecords_ == 0) return;
    // The records joined to the oldest go with it: a step goes whole.
    do DropOldestRecord();
    while (undoRecords_ > 0 && OldestJoined());
}

void StepLog::Clear() {
    while (first_ != nullptr) ReleaseChunk(first_);
    at_ = nullptr;
    offset_ = 0;
    undoRecords_ = 0;
    redoRecords_ = 0;
    undoJoins_ = 0;
    redoJoins_ = 0;
}
