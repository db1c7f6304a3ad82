#include "pages/step_bytes.h"

#include <cstring>

#include "platform/memory.h"

namespace {

// The kinds of run, in the low two bits of a run's header number.
constexpr int kZeroRun = 0;     // cells whose two bytes are 0
constexpr int kRepeatRun = 1;   // one cell, repeated
constexpr int kLiteralRun = 2;  // the cells one by one

// A cell's two bytes as one value; `from` null means the cell itself.
uint16_t ValueAt(const Cell* from, const Cell* to, size_t i) {
    uint16_t value = static_cast<uint16_t>(to[i].Character | to[i].Attribute << 8);
    if (from != nullptr) value ^= static_cast<uint16_t>(from[i].Character | from[i].Attribute << 8);
    return value;
}

// The end of the run of zero values from i: a row's worth of cells at a
// time, then four, while whole blocks agree.
size_t ZeroRunEnd(const Cell* from, const Cell* to, size_t i, size_t count) {
    if (from != nullptr) {
        while (i + 64 <= count && std::memcmp(from + i, to + i, 64 * sizeof(Cell)) == 0) i += 64;
        while (i + 4 <= count && std::memcmp(from + i, to + i, 4 * sizeof(Cell)) == 0) i += 4;
    }
    while (i < count && ValueAt(from, to, i) == 0) ++i;
    return i;
}

}  // namespace

bool StepWriter::Grow(size_t more) {
    if (failed_) return false;
    if (size_ + more <= capacity_) return true;
    size_t capacity = capacity_ == 0 ? 256 : capacity_;
    while (capacity < size_ + more) capacity *= 2;
    uint8_t* data = platform::Allocate<uint8_t>(capacity);
    if (data == nullptr) {
        failed_ = true;
        return false;
    }
    if (size_ > 0) std::memcpy(data, data_, size_);
    platform::Release(data_, capacity_);
    data_ = data;
    capacity_ = capacity;
    return true;
}

void StepWriter::Number(size_t value) {
    if (!Reserve(10)) return;
    size_ += WriteNumberForwards(data_ + size_, value);
}

void StepWriter::Overwrite(size_t at, const void* bytes, size_t count) {
    if (at > size_ || count > size_ - at) return;
    std::memcpy(data_ + at, bytes, count);
}

void StepWriter::Bytes(const void* bytes, size_t count) {
    if (count == 0 || !Reserve(count)) return;
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
}

void StepWriter::Run(int kind, size_t length) { Number(length << 2 | kind); }

void StepWriter::Runs(const Cell* from, const Cell* to, size_t count) {
    size_t i = 0;
    while (i < count) {
        const uint16_t value = ValueAt(from, to, i);
        if (value == 0) {
            const size_t end = ZeroRunEnd(from, to, i, count);
            Run(kZeroRun, end - i);
            i = end;
            continue;
        }
        size_t end = i + 1;
        while (end < count && ValueAt(from, to, end) == value) ++end;
        if (end - i >= 3) {
            Run(kRepeatRun, end - i);
            const uint8_t pair[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
            Bytes(pair, 2);
            i = end;
            continue;
        }
        // Cells one by one, up to a zero cell or the start of three alike.
        end = i + 1;
        while (end < count) {
            const uint16_t next = ValueAt(from, to, end);
            if (next == 0) break;
            if (end + 2 < count && ValueAt(from, to, end + 1) == next && ValueAt(from, to, end + 2) == next) break;
            ++end;
        }
        Run(kLiteralRun, end - i);
        if (!Reserve(2 * (end - i))) return;
        for (size_t k = i; k < end; ++k) {
            const uint16_t cell = ValueAt(from, to, k);
            data_[size_++] = static_cast<uint8_t>(cell & 0xFF);
            data_[size_++] = static_cast<uint8_t>(cell >> 8);
        }
        i = end;
    }
}

void StepWriter::Cells(const Cell* cells, size_t count) { Runs(nullptr, cells, count); }

void StepWriter::Difference(const Cell* from, const Cell* to, size_t count) { Runs(from, to, count); }

void StepWriter::DifferenceWithin(const Cell* from, const Cell* to, size_t count, size_t first, size_t end) {
    if (first > 0) Run(kZeroRun, first);
    Runs(from + first, to + first, end - first);
    if (end < count) Run(kZeroRun, count - end);
}

void StepWriter::Clear() {
    size_ = 0;
    failed_ = false;
}

void StepWriter::Release() {
    platform::Release(data_, capacity_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    failed_ = false;
}

size_t StepReader::Number() {
    size_t value = 0;
    int shift = 0;
    uint8_t byte = 0;
    do {
        byte = Byte();
        if (shift < 64) value |= static_cast<size_t>(byte & 0x7F) << shift;
        shift += 7;
    } while ((byte & 0x80) != 0);
    return value;
}

void StepReader::Bytes(void* bytes, size_t count) {
    auto* out = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) out[i] = Byte();
}

void StepReader::Runs(Cell* cells, size_t count, Use use) {
    auto put = [&](size_t i, Cell value) {
        if (use == Use::Write) cells[i] = value;
        if (use == Use::Combine) {
            cells[i].Character ^= value.Character;
            cells[i].Attribute ^= value.Attribute;
        }
    };
    size_t i = 0;
    while (i < count) {
        const size_t header = Number();
        const int kind = static_cast<int>(header & 3);
        size_t length = header >> 2;
        if (length == 0 || length > count - i) length = count - i;  // never past the page
        if (kind == kRepeatRun) {
            Cell value;
            value.Character = Byte();
            value.Attribute = Byte();
            for (size_t k = 0; k < length; ++k) put(i + k, value);
        } else if (kind == kLiteralRun) {
            for (size_t k = 0; k < length; ++k) {
                Cell value;
                value.Character = Byte();
                value.Attribute = Byte();
                put(i + k, value);
            }
        } else {
            for (size_t k = 0; k < length; ++k) put(i + k, Cell{0, 0});
        }
        i += length;
    }
}

void StepReader::Cells(Cell* cells, size_t count) { Runs(cells, count, Use::Write); }

void StepReader::ApplyDifference(Cell* cells, size_t count) { Runs(cells, count, Use::Combine); }

void StepReader::SkipCells(size_t count) { Runs(nullptr, count, Use::Skip); }

size_t NumberLength(size_t value) {
    size_t length = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++length;
    }
    return length;
}

size_t WriteNumberForwards(uint8_t* out, size_t value) {
    size_t length = 0;
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0) byte |= 0x80;
        out[length++] = byte;
    } while (value != 0);
    return length;
}

size_t WriteNumberBackwards(uint8_t* end, size_t value) {
    // The bytes of Number(), last byte first: reading back from `end` meets
    // the low seven bits first.
    uint8_t forwards[kMostNumberBytes];
    const size_t length = WriteNumberForwards(forwards, value);
    for (size_t i = 0; i < length; ++i) *--end = forwards[i];
    return length;
}

size_t ReadNumberBackwards(const uint8_t* end, size_t& length) {
    size_t value = 0;
    int shift = 0;
    length = 0;
    uint8_t byte = 0;
    do {
        byte = *--end;
        ++length;
        if (shift < 64) value |= static_cast<size_t>(byte & 0x7F) << shift;
        shift += 7;
    } while ((byte & 0x80) != 0);
    return value;
}
