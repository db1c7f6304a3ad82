// The recovery file's reader trusts nothing in the file: a file cut short
// or damaged anywhere gives back its whole records before the damage (and
// says so), and one that is not a recovery file of this version is refused
// with a reason.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "recovery/recovery_files.h"
#include "recovery_test_support.h"
#include "../files/files_test_support.h"

using namespace recoverytest;
using recovery::RecoveryContents;

namespace {

// A recovery file with a snapshot and several records after it: the editor
// typed into, given a page, moved, and cut off.
std::vector<uint8_t> ARecoveryFile() {
    PutText("art.bbs", "@1F@first page\r\n");
    RunKeys(Script("ab", headless::Pause, "cd", Key::Down, headless::Pause, Key::AltE, "a", "x", headless::Pause, Key::CtrlZ),
            {"art.bbs"});
    return RecordBytes(OnlyRecoveryFile());
}

// Where each record of a file ends (the header's end first).
std::vector<size_t> RecordEnds(const std::vector<uint8_t>& bytes) {
    std::vector<size_t> ends;
    size_t at = recovery::kPreambleBytes;
    while (at + recovery::kFrameBytes <= bytes.size()) {
        const size_t length = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<size_t>(bytes[at + 3]) << 24;
        at += recovery::kFrameBytes + length;
        ends.push_back(at);
    }
    return ends;
}

}  // namespace

// The frames' checksum is zlib's CRC-32, whatever the length and wherever
// the bytes start: its check value, and every length and start of a text
// beside the checksum computed a bit at a time.
TEST(RecoveryReader, TheChecksumIsZlibsCrc32) {
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(recovery::Crc32(check, sizeof check), 0xCBF43926u);
    auto bitwise = [](const uint8_t* bytes, size_t count) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = 0; i < count; ++i) {
            c ^= bytes[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    std::vector<uint8_t> text(64);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>(i * 37 + 11);
    for (size_t start = 0; start < 8; ++start)
        for (size_t count = 0; start + count <= text.size(); ++count)
            ASSERT_EQ(recovery::Crc32(text.data() + start, count), bitwise(text.data() + start, count))
                << "from " << start << ", " << count << " bytes";
}

TEST(RecoveryReader, AWholeFileReadsWholeAndItsRecordsAreTheHistorysKinds) {
    const std::vector<uint8_t> bytes = ARecoveryFile();
    const RecoveryContents contents = ContentsOf(bytes);
    ASSERT_EQ(contents.Outcome, RecoveryContents::State::Recoverable);
    EXPECT_FALSE(contents.Damaged);
    EXPECT_EQ(contents.WholeBytes, bytes.size());
    EXPECT_EQ(contents.Keeper.ProcessId, static_cast<uint64_t>(getpid()));
    EXPECT_TRUE(contents.Keeper.Path.ends_with("/art.bbs"));
    ASSERT_GE(contents.Log.size(), 4u);
    EXPECT_EQ(contents.Log[0].Type, recovery::RecordType::Snapshot);
    // The undo of the "x" last: it holds where it left the cursor, so no
    // place record follows it; the move down (no step) has one.
    EXPECT_EQ(contents.Log.back().Type, recovery::RecordType::Undo);
    EXPECT_TRUE(std::any_of(contents.Log.begin(), contents.Log.end(),
                            [](const recovery::FrameSpan& f) { return f.Type == recovery::RecordType::Place; }));
    EXPECT_EQ(contents.Session.PageCount, 2u);
    EXPECT_EQ(contents.Session.Page, 1u);
}

// Cut at every record boundary: whole records, nothing damaged; cut inside
// a record: the records before it, and damaged.
TEST(RecoveryReader, CutShortAnywhereGivesTheWholeRecordsBeforeTheCut) {
    const std::vector<uint8_t> bytes = ARecoveryFile();
    const std::vector<size_t> ends = RecordEnds(bytes);
    ASSERT_EQ(ends.back(), bytes.size());
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const RecoveryContents contents = recovery::ReadRecovery(bytes.data(), cut);
        if (cut < ends[0]) {
            EXPECT_EQ(contents.Outcome, RecoveryContents::State::Unreadable);
            EXPECT_FALSE(contents.Problem.empty());
            continue;
        }
        if (cut < ends[1]) {
            // The header alone and a snapshot cut short: nothing can be recovered.
            EXPECT_EQ(contents.Outcome, cut == ends[0] ? RecoveryContents::State::Clean : RecoveryContents::State::Unreadable);
            continue;
        }
        size_t whole = 0;
        for (size_t end : ends)
            if (end <= cut) whole = end;
        EXPECT_EQ(contents.Outcome, RecoveryContents::State::Recoverable);
        EXPECT_EQ(contents.WholeBytes, whole);
        EXPECT_EQ(contents.Damaged, whole != cut);
    }
}

// While an editor holds its file, and when it was killed, the records are
// followed by zeros (the space kept for the records to come): those are the
// file's end, not damage. Zeros after a record cut short, or bytes after the
// zeros, are damage still.
TEST(RecoveryReader, TheZerosKeptAfterTheRecordsAreTheEndNotDamage) {
    const std::vector<uint8_t> records = ARecoveryFile();
    const std::vector<uint8_t> asLeft = FileBytes(OnlyRecoveryFile());
    ASSERT_GT(asLeft.size(), records.size());  // the editor still holds it, zeros and all
    const std::vector<size_t> ends = RecordEnds(records);
    const size_t lastWhole = ends[ends.size() - 2];
    const size_t logged = ContentsOf(records).Log.size();
    // A cut that loses a byte the zeros do not stand for (cut at a zero byte
    // and padded with zeros, a record is whole again, and rightly so).
    size_t lastNonZero = records.size() - 1;
    while (records[lastNonZero] == 0) --lastNonZero;
    ASSERT_GT(lastNonZero, lastWhole + recovery::kFrameBytes);
    auto zerosAfter = [](std::vector<uint8_t> bytes, size_t count) {
        bytes.resize(bytes.size() + count, 0);
        return bytes;
    };
    auto cutThenZeros = [&](size_t cut, size_t count) {
        return zerosAfter(std::vector<uint8_t>(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(cut)), count);
    };
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        bool Damaged;
        size_t WholeBytes;
    };
    std::vector<Case> cases = {
        {"as the editor left it", asLeft, false, records.size()},
        {"one zero", zerosAfter(records, 1), false, records.size()},
        {"less than a frame of zeros", zerosAfter(records, recovery::kFrameBytes - 1), false, records.size()},
        {"a frame of zeros", zerosAfter(records, recovery::kFrameBytes), false, records.size()},
        {"a megabyte of zeros", zerosAfter(records, 1 << 20), false, records.size()},
        {"the last record cut short, then zeros", cutThenZeros(lastNonZero, 4096), true, lastWhole},
        {"only the last record's length, then zeros", cutThenZeros(lastWhole + 4, 4096), true, lastWhole},
        {"zeros, then a byte", zerosAfter(zerosAfter(records, 100), 1), true, records.size()},
    };
    cases.back().Bytes.back() = 1;
    std::vector<uint8_t> checksumOnly = zerosAfter(records, 64);
    checksumOnly[records.size() + 5] = 0x5A;  // a length of zero, a checksum that is not
    cases.push_back({"a length of zero with a checksum", checksumOnly, true, records.size()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const RecoveryContents contents = ContentsOf(c.Bytes);
        ASSERT_EQ(contents.Outcome, RecoveryContents::State::Recoverable);
        EXPECT_EQ(contents.Damaged, c.Damaged);
        EXPECT_EQ(contents.WholeBytes, c.WholeBytes);
        EXPECT_EQ(contents.Log.size(), c.WholeBytes == records.size() ? logged : logged - 1);
    }
}

// A flipped bit in a record: that record and every one after it are not read.
TEST(RecoveryReader, AFlippedBitEndsTheFileBeforeItsRecord) {
    const std::vector<uint8_t> bytes = ARecoveryFile();
    const std::vector<size_t> ends = RecordEnds(bytes);
    for (size_t record = 0; record < ends.size(); ++record) {
        const size_t start = record == 0 ? recovery::kPreambleBytes : ends[record - 1];
        for (size_t at : {start, start + 4, start + recovery::kFrameBytes, ends[record] - 1}) {
            for (int bit : {0, 7}) {
                SCOPED_TRACE("record " + std::to_string(record) + ", byte " + std::to_string(at) + ", bit " + std::to_string(bit));
                std::vector<uint8_t> damaged = bytes;
                damaged[at] ^= static_cast<uint8_t>(1 << bit);
                const RecoveryContents contents = ContentsOf(damaged);
                if (record <= 1) {
                    EXPECT_EQ(contents.Outcome, RecoveryContents::State::Unreadable);
                } else {
                    EXPECT_EQ(contents.Outcome, RecoveryContents::State::Recoverable);
                    EXPECT_TRUE(contents.Damaged);
                    EXPECT_EQ(contents.WholeBytes, start);
                    EXPECT_EQ(contents.Log.size(), record - 1);
                }
            }
        }
    }
}

TEST(RecoveryReader, WhatIsNotARecoveryFileOfThisVersionIsRefusedWithAReason) {
    const std::vector<uint8_t> good = ARecoveryFile();
    std::vector<uint8_t> otherVersion = good;
    otherVersion[8] = 2;
    std::vector<uint8_t> noHeader(good.begin(), good.begin() + recovery::kPreambleBytes);
    std::vector<uint8_t> snapshotFirst = good;
    const std::vector<size_t> ends = RecordEnds(good);
    snapshotFirst.erase(snapshotFirst.begin() + recovery::kPreambleBytes, snapshotFirst.begin() + ends[0]);
    const std::string screen = "@1F@a screen file\r\n";
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        const char* Problem;
    };
    const Case cases[] = {
        {"an empty file", {}, "The Recovery File Is Empty"},
        {"a screen file", std::vector<uint8_t>(screen.begin(), screen.end()), "Not A Recovery File"},
        {"a file of a later version", otherVersion, "Written By Another Version Of Tessela"},
        {"the preamble alone", noHeader, "The Recovery File Is Damaged"},
        {"no header before the snapshot", snapshotFirst, "The Recovery File Is Damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const RecoveryContents contents = ContentsOf(c.Bytes);
        EXPECT_EQ(contents.Outcome, RecoveryContents::State::Unreadable);
        EXPECT_EQ(contents.Problem, c.Problem);
    }
}

// A file of another user's in the directory is never read (nor a link).
TEST(RecoveryReader, AnotherUsersFileOrALinkIsNotRead) {
    const std::vector<uint8_t> bytes = ARecoveryFile();
    const std::string mine = OnlyRecoveryFile();
    const std::string path = StateDir() + "/theirs.recovery";
    PutBytes(path, bytes);
    const Nobody nobody = NobodyIds();
    ASSERT_EQ(chown(path.c_str(), nobody.User, nobody.Group), 0);
    std::vector<uint8_t> read;
    EXPECT_EQ(platform::ReadKeptFile(path, 1 << 20, read), platform::KeptRead::NotOurs);
    EXPECT_TRUE(read.empty());
    const std::string link = StateDir() + "/link.recovery";
    ASSERT_EQ(symlink(mine.c_str(), link.c_str()), 0);
    EXPECT_EQ(platform::ReadKeptFile(link, 1 << 20, read), platform::KeptRead::NotOurs);
    EXPECT_EQ(recovery::ReadFoundFile(path).Unreadable(), true);
}
