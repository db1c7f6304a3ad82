#include "codec/sauce_record.h"

#include <cstring>
#include <ctime>

namespace {

// Offsets of the record's fields.
constexpr size_t kTitleAt = 7, kTitleSize = 35;
constexpr size_t kAuthorAt = 42, kGroupAt = 62, kDateAt = 82;
constexpr size_t kFileSizeAt = 90;
constexpr size_t kDataTypeAt = 94, kFileTypeAt = 95;
constexpr size_t kTInfo1At = 96, kTInfo2At = 98;
constexpr size_t kCommentsAt = 104, kFlagsAt = 105, kFontAt = 106;
constexpr uint8_t kCharacterData = 1, kAnsiFile = 1, kAnsimationFile = 2, kPcBoardFile = 4;
constexpr uint8_t kIceFlag = 1;

int Word(const std::string& record, size_t at) {
    return static_cast<uint8_t>(record[at]) | static_cast<uint8_t>(record[at + 1]) << 8;
}

void PutWord(std::string& record, size_t at, int value) {
    record[at] = static_cast<char>(value & 0xFF);
    record[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

SauceRecord ReadSauce(const uint8_t* bytes, size_t size, size_t& textEnd) {
    SauceRecord sauce;
    textEnd = size;
    if (size < kSauceSize || std::memcmp(bytes + size - kSauceSize, "SAUCE00", 7) != 0) return sauce;
    sauce.Present = true;
    sauce.Record.assign(reinterpret_cast<const char*>(bytes + size - kSauceSize), kSauceSize);
    textEnd = size - kSauceSize;
    // A comment block is kept only when it is there as the record says.
    const size_t comments = static_cast<uint8_t>(sauce.Record[kCommentsAt]);
    const size_t blockSize = 5 + comments * kSauceCommentLineSize;
    if (comments > 0 && textEnd >= blockSize && std::memcmp(bytes + textEnd - blockSize, "COMNT", 5) == 0) {
        sauce.Comments.assign(reinterpret_cast<const char*>(bytes + textEnd - blockSize), blockSize);
        textEnd -= blockSize;
    }
    sauce.Title = sauce.Record.substr(kTitleAt, kTitleSize);
    const size_t kept = sauce.Title.find_last_not_of(' ');
    sauce.Title.erase(kept == std::string::npos ? 0 : kept + 1);
    if (static_cast<uint8_t>(sauce.Record[kDataTypeAt]) == kCharacterData) {
        const int width = Word(sauce.Record, kTInfo1At);
        if (width > 0) sauce.Width = width;
        sauce.Lines = Word(sauce.Record, kTInfo2At);
    }
    sauce.IceColors = (static_cast<uint8_t>(sauce.Record[kFlagsAt]) & kIceFlag) != 0;
    return sauce;
}

namespace {

void PutField(std::string& record, size_t at, size_t width, const std::string& text) {
    for (size_t i = 0; i < width; ++i) record[at + i] = i < text.size() ? text[i] : ' ';
}

}  // namespace

SauceRecord MakeSauce(const std::string& title) {
    SauceRecord sauce;
    sauce.Present = true;
    sauce.Record.assign(kSauceSize, '\0');
    std::memcpy(sauce.Record.data(), "SAUCE00", 7);
    PutField(sauce.Record, kTitleAt, kTitleSize, title);
    PutField(sauce.Record, kAuthorAt, 20, "");
    PutField(sauce.Record, kGroupAt, 20, "");
    char date[9];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y%m%d", std::gmtime(&now));
    PutField(sauce.Record, kDateAt, 8, date);
    sauce.Record[kDataTypeAt] = static_cast<char>(kCharacterData);
    sauce.Record[kFileTypeAt] = static_cast<char>(kAnsiFile);
    std::memcpy(&sauce.Record[kFontAt], "IBM VGA", 7);
    sauce.Title = title.substr(0, kTitleSize);
    return sauce;
}

SauceRecord WithTitle(SauceRecord sauce, const std::string& title) {
    if (sauce.Record.size() != kSauceSize) sauce.Record = MakeSauce("").Record;
    PutField(sauce.Record, kTitleAt, kTitleSize, title);
    sauce.Title = title.substr(0, kTitleSize);
    return sauce;
}

namespace {

uint8_t FileTypeFor(uint8_t type, SauceFileKind kind) {
    const bool ansi = type == kAnsiFile || type == kAnsimationFile;
    switch (kind) {
    case SauceFileKind::Ansi: return ansi ? type : kAnsiFile;
    case SauceFileKind::PCBoard: return kPcBoardFile;
    case SauceFileKind::WildCat: return type;  // no type of its own: the record's stands
    }
    return type;
}

}  // namespace

std::string SauceTrailer(const SauceRecord& sauce, size_t artSize, int lines, bool iceColors, SauceFileKind kind) {
    std::string record = sauce.Record;
    if (record.size() != kSauceSize) record = MakeSauce("").Record;
    for (int i = 0; i < 4; ++i) record[kFileSizeAt + i] = static_cast<char>((artSize >> (8 * i)) & 0xFF);
    if (static_cast<uint8_t>(record[kDataTypeAt]) == kCharacterData) {
        PutWord(record, kTInfo1At, 80);
        PutWord(record, kTInfo2At, lines > 0xFFFF ? 0xFFFF : lines);
        record[kFileTypeAt] = static_cast<char>(FileTypeFor(static_cast<uint8_t>(record[kFileTypeAt]), kind));
    }
    record[kCommentsAt] = static_cast<char>(sauce.Comments.empty() ? 0 : (sauce.Comments.size() - 5) / kSauceCommentLineSize);
    uint8_t flags = static_cast<uint8_t>(record[kFlagsAt]);
    flags = iceColors ? (flags | kIceFlag) : (flags & ~kIceFlag);
    record[kFlagsAt] = static_cast<char>(flags);
    return '\x1a' + sauce.Comments + record;
}
