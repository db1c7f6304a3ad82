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
    const size_t size = ReadNumberBackwards(chunk->Bytes + end, suffix);
    const size_t payloadStart = end - suffix - size;
    record = StepRecord{chunk->Bytes + payloadStart, size};
    start = payloadStart - NumberLength(size);
}

void StepLog::RecordAt(const StepChunk* chunk, size_t start, size_t& end, StepRecord& record) const {
    StepReader reader(chunk->Bytes + start, chunk->Used - start);
    const size_t size = reader.Number();
    const size_t prefix = NumberLength(size);
    record = StepRecord{chunk->Bytes + start + prefix, size};
    end = start + prefix + size + prefix;
}

bool StepLog::Undoable(StepRecord& record) const {
    if (undoSteps_ == 0) return false;
    const StepChunk* chunk = at_;
    size_t offset = offset_;
    SkipBackOverChunkStarts(chunk, offset);
    size_t start = 0;
    RecordBefore(chunk, offset, start, record);
    return true;
}

void StepLog::StepBack() {
    if (undoSteps_ == 0) return;
    size_t offset = offset_;
    SkipBackOverChunkStarts(at_, offset);
    StepRecord record;
    RecordBefore(at_, offset, offset_, record);
    --undoSteps_;
    ++redoSteps_;
}

bool StepLog::Redoable(StepRecord& record) const {
    if (redoSteps_ == 0) return false;
    const StepChunk* chunk = at_;
    size_t offset = offset_;
    SkipForwardOverChunkEnds(chunk, offset);
    size_t end = 0;
    RecordAt(chunk, offset, end, record);
    return true;
}

void StepLog::StepForward() {
    if (redoSteps_ == 0) return;
    size_t offset = offset_;
    SkipForwardOverChunkEnds(at_, offset);
    StepRecord record;
    RecordAt(at_, offset, offset_, record);
    ++undoSteps_;
    --redoSteps_;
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
    redoSteps_ = 0;
}

bool StepLog::Append(const uint8_t* payload, size_t size) {
    DropRedoRecords();
    const size_t prefix = NumberLength(size);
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
    WriteNumberForwards(out, size);
    std::memcpy(out + prefix, payload, size);
    WriteNumberBackwards(out + whole, size);
    last_->Used += whole;
    at_ = last_;
    offset_ = last_->Used;
    ++undoSteps_;
    return true;
}

void StepLog::DropOldest() {
    if (undoSteps_ == 0) return;
    StepChunk* oldest = first_;
    size_t offset = first_->Begin;
    SkipForwardOverChunkEnds(oldest, offset);
    size_t end = 0;
    StepRecord record;
    RecordAt(oldest, offset, end, record);
    while (first_ != oldest) ReleaseChunk(first_);  // emptied chunks before it
    oldest->Begin = end;
    --undoSteps_;
    if (oldest->Begin == oldest->Used && oldest != at_) ReleaseChunk(oldest);
}

void StepLog::Clear() {
    while (first_ != nullptr) ReleaseChunk(first_);
    at_ = nullptr;
    offset_ = 0;
    undoSteps_ = 0;
    redoSteps_ = 0;
}
