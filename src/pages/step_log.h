// The history's steps as byte records, oldest first, packed into chunks of
// memory: a step costs its own bytes and two length numbers, so a typed
// character's step is a few dozen bytes at most. A position divides the
// records that an undo can take back from those a redo can do again.
#pragma once

#include <cstddef>
#include <cstdint>

// One block of records; the oldest chunk loses records from its front.
struct StepChunk {
    StepChunk* Prev = nullptr;
    StepChunk* Next = nullptr;
    uint8_t* Bytes = nullptr;  // Capacity bytes
    size_t Capacity = 0;
    size_t Begin = 0;  // the first byte of the oldest record still kept
    size_t Used = 0;   // the end of the newest record
};

// A record: where its payload lies.
struct StepRecord {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

class StepLog {
public:
    StepLog() = default;
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;
    ~StepLog() { Clear(); }

    // Drops the records a redo could do again, then keeps this one as the
    // newest; false (with the log as it was, less those records) when memory
    // for it cannot be had.
    bool Append(const uint8_t* payload, size_t size);
    // The record an undo takes back, and stepping over it; false when none.
    bool Undoable(StepRecord& record) const;
    void StepBack();
    // The record a redo does again, and stepping over it; false when none.
    bool Redoable(StepRecord& record) const;
    void StepForward();
    // Forgets the oldest record (one an undo could reach).
    void DropOldest();
    // Forgets every record and releases the memory.
    void Clear();

    size_t UndoSteps() const { return undoSteps_; }
    size_t RedoSteps() const { return redoSteps_; }
    size_t Bytes() const { return bytes_; }  // every chunk, in full

private:
    // Where the record that ends at (chunk, end) starts, the record's payload.
    void RecordBefore(const StepChunk* chunk, size_t end, size_t& start, StepRecord& record) const;
    void RecordAt(const StepChunk* chunk, size_t start, size_t& end, StepRecord& record) const;
    void ReleaseChunk(StepChunk* chunk);
    void DropRedoRecords();

    StepChunk* first_ = nullptr;
    StepChunk* last_ = nullptr;
    StepChunk* at_ = nullptr;  // the chunk of the position; null only when there are no chunks
    size_t offset_ = 0;        // the position inside at_
    size_t undoSteps_ = 0;
    size_t redoSteps_ = 0;
    size_t bytes_ = 0;
};
