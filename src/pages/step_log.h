// The history's steps as byte records, oldest first, packed into chunks of
// memory: a step costs its own bytes and two length numbers, so a typed
// character's step is a few dozen bytes at most. A position divides the
// records that an undo can take back from those a redo can do again.
//
// A record may be joined to the one before it: the two are one step of
// undo (a pen stroke by keys is a record a key, one step). The length
// number on either side of a record is its size doubled, plus 1 when it is
// joined. The counts are of steps; dropping the oldest drops a whole step.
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
    bool Joined = false;  // it and the record before it are one step
};

class StepLog {
public:
    StepLog() = default;
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;
    ~StepLog() { Clear(); }

    // Drops the records a redo could do again, then keeps this one as the
    // newest, joined to the one before when `joined` (and there is one);
    // false (with the log as it was, less those records) when memory for it
    // cannot be had.
    bool Append(const uint8_t* payload, size_t size, bool joined = false);
    // The record an undo takes back, and stepping over it; false when none.
    // A step of several records is taken back and done again a record at a
    // time: the caller goes on while the record says Joined (undo), or the
    // next to redo does.
    bool Undoable(StepRecord& record) const;
    void StepBack();
    // The record a redo does again, and stepping over it; false when none.
    bool Redoable(StepRecord& record) const;
    void StepForward();
    // Forgets the oldest step (records an undo could reach).
    void DropOldest();
    // Forgets every record and releases the memory.
    void Clear();

    size_t UndoSteps() const { return undoRecords_ - undoJoins_; }
    size_t RedoSteps() const { return redoRecords_ - redoJoins_; }
    size_t Bytes() const { return bytes_; }  // every chunk, in full

private:
    // Where the record that ends at (chunk, end) starts, the record's payload.
    void RecordBefore(const StepChunk* chunk, size_t end, size_t& start, StepRecord& record) const;
    void RecordAt(const StepChunk* chunk, size_t start, size_t& end, StepRecord& record) const;
    void ReleaseChunk(StepChunk* chunk);
    void DropRedoRecords();
    void DropOldestRecord();
    bool OldestJoined() const;

    StepChunk* first_ = nullptr;
    StepChunk* last_ = nullptr;
    StepChunk* at_ = nullptr;  // the chunk of the position; null only when there are no chunks
    size_t offset_ = 0;        // the position inside at_
    size_t undoRecords_ = 0;  // records before the position
    size_t redoRecords_ = 0;  // and after it
    size_t undoJoins_ = 0;    // of those, the ones joined to the record before
    size_t redoJoins_ = 0;
    size_t bytes_ = 0;
};
