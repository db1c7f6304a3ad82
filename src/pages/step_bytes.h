// The bytes of the history's steps: variable-length numbers, and runs of
// cells (a run of blank-to-zero cells, a run of one repeated cell, or cells
// as they are), which keep both a changed character and a page of one colour
// down to a few bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/editor_state.h"

// The cells of a page that a step keeps: rows 0-23 (row 24 is the status
// line, not the drawing).
constexpr size_t kDrawingCells = static_cast<size_t>(kLastDrawingRow + 1) * kScreenColumns;

// A byte buffer that grows through platform::Allocate. Once memory for it
// could not be had it stays failed (and keeps what it had) until cleared.
class StepWriter {
public:
    StepWriter() = default;
    StepWriter(const StepWriter&) = delete;
    StepWriter& operator=(const StepWriter&) = delete;
    ~StepWriter() { Release(); }

    void Number(size_t value);
    void Bytes(const void* bytes, size_t count);
    // Writes over bytes already written, from `at` (a frame's length and
    // checksum once its body is known); nothing past Size().
    void Overwrite(size_t at, const void* bytes, size_t count);
    // The cells as they are.
    void Cells(const Cell* cells, size_t count);
    // What turns `from` into `to` and back: each cell's bytes exclusive-or'd,
    // so that unchanged cells are zero runs.
    void Difference(const Cell* from, const Cell* to, size_t count);
    // The same, when only cells first to end - 1 can differ: the cells
    // before and after them go as one zero run each, unlooked at.
    void DifferenceWithin(const Cell* from, const Cell* to, size_t count, size_t first, size_t end);

    bool Failed() const { return failed_; }
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    size_t Capacity() const { return capacity_; }
    // Empties the buffer (keeping its memory) and forgets a failure.
    void Clear();
    void Release();

private:
    // Room for `more` bytes; false once memory has run out.
    bool Reserve(size_t more) { return !failed_ && size_ + more <= capacity_ ? true : Grow(more); }
    bool Grow(size_t more);
    void Run(int kind, size_t length);
    void Runs(const Cell* from, const Cell* to, size_t count);

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool failed_ = false;
};

// Reads what a StepWriter wrote, in the same order. Reading past the end
// gives zeros (a record is only ever read as it was written).
class StepReader {
public:
    StepReader(const uint8_t* data, size_t size) : data_(data), end_(data + size) {}

    size_t Number();
    void Bytes(void* bytes, size_t count);
    void Skip(size_t count) { data_ = count < static_cast<size_t>(end_ - data_) ? data_ + count : end_; }
    // The bytes not read yet.
    size_t Remaining() const { return static_cast<size_t>(end_ - data_); }
    // Cells written by Cells(), into `cells`.
    void Cells(Cell* cells, size_t count);
    // A difference written by Difference(), applied to `cells` (either way).
    void ApplyDifference(Cell* cells, size_t count);
    // Passes over cells written either way.
    void SkipCells(size_t count);

private:
    enum class Use { Write, Combine, Skip };
    void Runs(Cell* cells, size_t count, Use use);
    uint8_t Byte() { return data_ < end_ ? *data_++ : 0; }

    const uint8_t* data_;
    const uint8_t* end_;
};

// The most bytes a number takes: seven bits a byte.
constexpr size_t kMostNumberBytes = (sizeof(size_t) * 8 + 6) / 7;
// A number written backwards at the end of a record, so that the record
// before a position can be found by reading back from it; returns the bytes
// written before `end`.
size_t WriteNumberBackwards(uint8_t* end, size_t value);
// The same number as Number() writes it, from `out` on; returns its length.
size_t WriteNumberForwards(uint8_t* out, size_t value);
size_t NumberLength(size_t value);
size_t ReadNumberBackwards(const uint8_t* end, size_t& length);  // the value; length gets its bytes
