// The snapshot of a large drawing as the recovery file takes it: written to
// the new file a piece at a time, never held whole, and a failure anywhere
// on the way leaves the old file as it was and nothing else behind.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/files.h"
#include "platform/memory.h"
#include "recovery/recovery_state.h"
#include "recovery_test_support.h"

using namespace recoverytest;

namespace {

// Key codes no keyboard gives: where one stands in a script, its action
// runs instead of a key being read.
constexpr KeyCode kArm = 0x7FFE;
constexpr KeyCode kDisarm = 0x7FFF;

// A drawing whose every cell has a character and a colour of its own, so
// that its snapshot is about as large as its cells (two bytes a cell).
std::string NoisyDrawing(int pages) {
    std::mt19937 random(1987);
    std::uniform_int_distribution<int> character('A', 'z');
    std::uniform_int_distribution<int> colour(0x01, 0x7E);  // no code colour (00, FF)
    std::string text;
    char cell[8];
    for (int row = 0; row < pages * (kLastDrawingRow + 1); ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            std::snprintf(cell, sizeof cell, "@%02X@%c", colour(random), character(random));
            text += cell;
        }
        text += "\r\n";
    }
    return text;
}

// The hidden new file beside a kept one, where a replacement is written.
std::string NewFileBeside(const std::string& kept) {
    const size_t slash = kept.rfind('/');
    return kept.substr(0, slash + 1) + "." + kept.substr(slash + 1) + ".new";
}

off_t SizeOf(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// The hidden names in the state directory: what a replacement left behind.
std::vector<std::string> HiddenFiles() {
    std::vector<std::string> hidden;
    for (const auto& entry : std::filesystem::directory_iterator(StateDir()))
        if (entry.path().filename().string()[0] == '.') hidden.push_back(entry.path().filename().string());
    return hidden;
}

class RecoverySnapshotTest : public ::testing::Test {
protected:
    void TearDown() override {
        headless::ScriptedKeyHook = nullptr;
        platform::KeptFileFailureHook = nullptr;
        platform::AllocationFailureHook = nullptr;
        headless::KeepStateDirectory = false;
    }
    // Where the script says kArm, `arm` runs; at kDisarm the failure hooks
    // are cleared.
    void OnArm(std::function<void()> arm) {
        headless::ScriptedKeyHook = [arm = std::move(arm)](KeyCode key) {
            if (key == kArm) arm();
            if (key == kDisarm) {
                platform::KeptFileFailureHook = nullptr;
                platform::AllocationFailureHook = nullptr;
            }
            return key == kArm || key == kDisarm;
        };
    }
};

}  // namespace

// A frame summed a piece at a time, whatever the pieces, is the frame
// written whole: the same length and checksum.
TEST(FrameSumTest, PiecesOfAnySizeGiveTheFrameWrittenWhole) {
    std::vector<uint8_t> payload(70001);
    std::mt19937 random(7);
    for (uint8_t& byte : payload) byte = static_cast<uint8_t>(random());
    StepWriter whole;
    recovery::WriteFrame(whole, recovery::RecordType::Snapshot, payload.data(), payload.size());
    for (size_t pieceBytes : {size_t{1}, size_t{3}, size_t{8}, size_t{9}, size_t{4096}, payload.size()}) {
        SCOPED_TRACE(pieceBytes);
        recovery::FrameSum sum(recovery::RecordType::Snapshot);
        std::vector<uint8_t> frame(sum.Opening(), sum.Opening() + recovery::FrameSum::kOpeningBytes);
        for (size_t at = 0; at < payload.size(); at += pieceBytes) {
            const size_t size = std::min(pieceBytes, payload.size() - at);
            sum.Add(payload.data() + at, size);
            frame.insert(frame.end(), payload.begin() + static_cast<ptrdiff_t>(at),
                         payload.begin() + static_cast<ptrdiff_t>(at + size));
        }
        ASSERT_TRUE(sum.Head(frame.data()));
        EXPECT_EQ(frame, std::vector<uint8_t>(whole.Data(), whole.Data() + whole.Size()));
    }
}

// The first change of a large drawing writes its snapshot with no buffer
// near the drawing's size, and the file reads back whole: the drawing and
// the keys typed after the snapshot's key, each once.
TEST_F(RecoverySnapshotTest, TheSnapshotOfALargeDrawingIsNeverHeldWhole) {
    constexpr int kPages = 600;
    PutText("big.bbs", NoisyDrawing(kPages));
    size_t largest = 0;
    OnArm([&largest] {
        platform::AllocationFailureHook = [&largest](size_t bytes) {
            largest = std::max(largest, bytes);
            return false;
        };
    });
    RunKeys(Script(kArm, "x", "yz", headless::Pause, kDisarm), {"big.bbs"});
    ASSERT_EQ(Editor.PageCount, kPages);
    const history::DrawingState typed = history::DrawingNow();
    const recovery::RecoveryContents contents = ContentsOf(FileBytes(OnlyRecoveryFile()));
    ASSERT_EQ(contents.Outcome, recovery::RecoveryContents::State::Recoverable);
    EXPECT_FALSE(contents.Damaged);
    ASSERT_FALSE(contents.Log.empty());
    const size_t snapshotBytes = contents.Log[0].Size;
    EXPECT_GT(snapshotBytes, size_t{2} << 20);  // large enough to tell
    EXPECT_LT(largest, snapshotBytes / 4) << "a snapshot of " << snapshotBytes << " bytes";
    EXPECT_TRUE(HiddenFiles().empty());

    RunAgain(Script("r"), {"big.bbs"});
    EXPECT_EQ(history::Difference(typed, history::DrawingNow()), "");
    EXPECT_EQ(RowText(0, 0, 3), "xyz");
}

// Whatever fails on the way to a fresh snapshot, at the first change or
// over a file that holds one, the message says so, the old file stays as it
// was and no new file is left behind.
TEST_F(RecoverySnapshotTest, AFailureOnTheWayLeavesTheOldFileWholeAndNothingBehind) {
    PutText("big.bbs", NoisyDrawing(200));  // a snapshot of a few pieces
    enum class Fault { DiskFullAtAPiece, NoMemoryForAPiece, SyncRefused, RenameRefused };
    struct Case {
        const char* What;
        Fault Failure;
        bool OverASnapshot;  // the fresh snapshot of a recovered drawing (else the first change)
    };
    const Case cases[] = {
        {"disk full at a piece, first change", Fault::DiskFullAtAPiece, false},
        {"disk full at a piece, over a snapshot", Fault::DiskFullAtAPiece, true},
        {"no memory for a piece, first change", Fault::NoMemoryForAPiece, false},
        {"no memory for a piece, over a snapshot", Fault::NoMemoryForAPiece, true},
        {"the sync refused, over a snapshot", Fault::SyncRefused, true},
        {"the rename refused", Fault::RenameRefused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::string kept, fresh;
        std::vector<uint8_t> old;
        bool failed = false;
        // The first time the new file holds at least `least` bytes, and the
        // step is the one to refuse: refused, once.
        const auto once = [&](bool step, off_t least) {
            if (!step || failed || SizeOf(fresh) < least) return false;
            failed = true;
            return true;
        };
        OnArm([&] {
            if (kept.empty()) kept = recovery::KeeperNow().Path;
            old = FileBytes(kept);
            fresh = NewFileBeside(kept);
            if (c.Failure == Fault::NoMemoryForAPiece) {
                // The new file is begun (its header out) and the piece's buffer grows.
                platform::AllocationFailureHook = [&](size_t bytes) { return once(bytes >= 64 * 1024, 1); };
                return;
            }
            platform::KeptFileFailureHook = [&](platform::FileStep step, const std::string&) {
                switch (c.Failure) {
                case Fault::DiskFullAtAPiece: return once(step == platform::FileStep::Write, 1 << 18) ? ENOSPC : 0;
                case Fault::SyncRefused: return once(step == platform::FileStep::Sync, 1) ? EIO : 0;
                case Fault::RenameRefused: return once(step == platform::FileStep::Rename, 1) ? EACCES : 0;
                default: return 0;
                }
            };
        });
        if (c.OverASnapshot) {
            RunKeys(Script("ab", headless::Pause, "c", headless::Pause), {"big.bbs"});
            kept = OnlyRecoveryFile();  // the editor's taking it comes with the answer
            RunAgain(Script(kArm, "r", headless::Pause, kDisarm), {"big.bbs"});
        } else {
            RunKeys(Script(kArm, "x", headless::Pause, kDisarm), {"big.bbs"});
        }
        EXPECT_TRUE(failed) << "the new file never came to the step";
        EXPECT_EQ(RowText(23, 0, 30), "Unable To Keep A Recovery File");
        EXPECT_TRUE(recovery::KeeperNow().Failing);
        EXPECT_EQ(FileBytes(kept), old);
        EXPECT_TRUE(HiddenFiles().empty());
        headless::ScriptedKeyHook = nullptr;
    }
}

// Over a file that holds no drawing yet the first snapshot takes the name
// without waiting for the disk (the idle sync makes it last): nothing a
// power cut could take was in the old file. Over a snapshot, the new file is
// synced before it takes the name.
TEST_F(RecoverySnapshotTest, OnlyASnapshotOverAnotherIsSyncedBeforeItsRename) {
    PutText("big.bbs", NoisyDrawing(20));
    for (const bool overASnapshot : {false, true}) {
        SCOPED_TRACE(overASnapshot ? "over a snapshot" : "the first change");
        std::vector<platform::FileStep> steps;
        OnArm([&steps] {
            platform::KeptFileFailureHook = [&steps](platform::FileStep step, const std::string&) {
                if (step == platform::FileStep::Sync || step == platform::FileStep::Rename) steps.push_back(step);
                return 0;
            };
        });
        if (overASnapshot) {
            RunKeys(Script("ab", headless::Pause), {"big.bbs"});
            RunAgain(Script(kArm, "r", headless::Pause, kDisarm), {"big.bbs"});
        } else {
            RunKeys(Script(kArm, "x", headless::Pause, kDisarm), {"big.bbs"});
        }
        const auto rename = std::find(steps.begin(), steps.end(), platform::FileStep::Rename);
        ASSERT_NE(rename, steps.end());
        const bool syncedFirst = std::find(steps.begin(), rename, platform::FileStep::Sync) != rename;
        EXPECT_EQ(syncedFirst, overASnapshot);
        EXPECT_TRUE(HiddenFiles().empty());
        headless::ScriptedKeyHook = nullptr;
    }
}
