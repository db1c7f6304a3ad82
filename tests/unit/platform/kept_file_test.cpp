// The kept file's appends: copied through a mapping into blocks reserved
// ahead, they read back as written whatever ends the process, a file-size
// limit is an error at the reservation (never a signal), and letting the file
// go cuts off the reserved zeros and nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "../files/files_test_support.h"
#include "platform/kept_file.h"

namespace {

std::vector<uint8_t> Pattern(size_t count, uint8_t seed) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + 1);
    return bytes;
}

std::vector<uint8_t> Contents(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(platform::ReadKeptFile(path, 64u << 20, bytes), platform::KeptRead::Done);
    return bytes;
}

uint64_t SizeOf(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

// Writes at `offset` into the file and into the model of what it holds.
void Put(platform::KeptFile& file, std::vector<uint8_t>& model, uint64_t offset, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(file.Append(offset, bytes.data(), bytes.size()), 0);
    if (model.size() < offset + bytes.size()) model.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(offset));
}

struct Write {
    uint64_t Offset;
    size_t Count;
};

}  // namespace

// Whatever the appends (small ones, one larger than a reservation, one that
// crosses into the next, one rewriting earlier bytes), the file reads back
// as written while it is held (zeros after it) and exactly so once let go.
TEST(KeptFile, AppendsReadBackAsWrittenAndTheZerosGoAtTheEnd) {
    struct Case {
        const char* What;
        std::vector<Write> Writes;
    };
    const Case cases[] = {
        {"small appends", {{0, 12}, {12, 60}, {72, 60}, {132, 5}}},
        {"one larger than a reservation", {{0, 12}, {12, 3u << 20}, {12 + (3u << 20), 40}}},
        {"appends across a reservation's end", {{0, 100}, {100, (1u << 20) - 50}, {(1u << 20) + 50, 200}}},
        {"earlier bytes written again", {{0, 300}, {300, 300}, {100, 50}, {600, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string path = "kept.recovery";
        unlink(path.c_str());
        platform::KeptFile file;
        ASSERT_EQ(file.Create(path), 0);
        std::vector<uint8_t> model;
        uint8_t seed = 0;
        for (const Write& w : c.Writes) Put(file, model, w.Offset, Pattern(w.Count, seed += 31));
        EXPECT_EQ(file.End(), model.size());
        std::vector<uint8_t> held = Contents(path);
        ASSERT_GE(held.size(), model.size());
        EXPECT_TRUE(std::equal(model.begin(), model.end(), held.begin()));
        EXPECT_TRUE(std::all_of(held.begin() + static_cast<std::ptrdiff_t>(model.size()), held.end(), [](uint8_t b) { return b == 0; }));
        file.Close();
        EXPECT_EQ(Contents(path), model);
    }
}

// Killed at once after an append, the process leaves the bytes in the file
// (the page cache has them) and the reserved zeros after them.
TEST(KeptFile, AKilledProcessLeavesEveryAppendedByte) {
    const std::string path = "killed.recovery";
    const std::vector<uint8_t> first = Pattern(5000, 3), second = Pattern(70, 9);
    const ChildOutcome outcome = RunInChild([&] {
        platform::KeptFile file;
        if (file.Create(path) != 0 || file.Append(0, first.data(), first.size()) != 0 ||
            file.Append(first.size(), second.data(), second.size()) != 0)
            return std::string("not written");
        raise(SIGKILL);
        return std::string("not killed");
    });
    ASSERT_EQ(outcome.Signal, SIGKILL) << outcome.Report;
    std::vector<uint8_t> want = first;
    want.insert(want.end(), second.begin(), second.end());
    const std::vector<uint8_t> left = Contents(path);
    ASSERT_GE(left.size(), want.size());  // and zeros after them where appends are mapped
    EXPECT_TRUE(std::equal(want.begin(), want.end(), left.begin()));
    EXPECT_TRUE(std::all_of(left.begin() + static_cast<std::ptrdiff_t>(want.size()), left.end(), [](uint8_t b) { return b == 0; }));
}

// Under a file-size limit (ulimit -f) the append that needs blocks past it
// fails with EFBIG at the reservation: no SIGXFSZ, no SIGBUS, and the bytes
// before it stay; the file ends at them once let go.
TEST(KeptFile, TheFileSizeLimitIsAnErrorAtTheReservation) {
    const std::string path = "limited.recovery";
    unlink(path.c_str());
    {
        platform::KeptFile probe;
        ASSERT_EQ(probe.Create(path), 0);
        const bool mapped = probe.AppendsMapped();
        probe.Remove();
        if (!mapped) GTEST_SKIP() << "this file system reserves no blocks in place: appends are pwrite";
    }
    const std::vector<uint8_t> small = Pattern(4000, 5), large = Pattern(3u << 20, 6);
    const ChildOutcome outcome = RunInChild([&] {
        const rlimit limit{2u << 20, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        platform::KeptFile file;
        if (file.Create(path) != 0) return std::string("not made");
        const int first = file.Append(0, small.data(), small.size());
        const int second = file.Append(small.size(), large.data(), large.size());
        file.Close();
        return std::to_string(first) + " " + std::to_string(second);
    });
    ASSERT_TRUE(outcome.Exited) << "ended by signal " << outcome.Signal;
    // The first reservation (a chunk past the bytes) fits under the limit.
    EXPECT_EQ(outcome.Report, "0 " + std::to_string(EFBIG));
    EXPECT_EQ(Contents(path), small);
}

// Letting the file go cuts it back only when it is as this editor left it:
// a file cut meanwhile (by hand, or by a test) is never lengthened again.
TEST(KeptFile, LettingGoNeverLengthensAFileCutMeanwhile) {
    const std::string path = "cut.recovery";
    unlink(path.c_str());
    platform::KeptFile file;
    ASSERT_EQ(file.Create(path), 0);
    const std::vector<uint8_t> bytes = Pattern(100, 1);
    ASSERT_EQ(file.Append(0, bytes.data(), bytes.size()), 0);
    ASSERT_EQ(truncate(path.c_str(), 40), 0);
    file.Close();
    EXPECT_EQ(SizeOf(path), 40u);
}

// The signal handlers' write (pwrite) and the mapping see one file: bytes a
// handler finished are there for the next append and the reader alike.
TEST(KeptFile, AFinishedPendingWriteAndTheMappingAgree) {
    const std::string path = "pending.recovery";
    unlink(path.c_str());
    platform::KeptFile file;
    ASSERT_EQ(file.Create(path), 0);
    std::vector<uint8_t> model;
    Put(file, model, 0, Pattern(64, 2));
    const std::vector<uint8_t> pending = Pattern(32, 8);
    platform::PublishPendingWrite(file.Descriptor(), model.size(), pending.data(), pending.size());
    platform::FinishPendingWrite();
    Put(file, model, model.size(), pending);  // what the main program then does with the same bytes
    Put(file, model, model.size(), Pattern(16, 4));
    file.Close();
    EXPECT_EQ(Contents(path), model);
}
