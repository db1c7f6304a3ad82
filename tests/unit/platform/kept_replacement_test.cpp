// A kept file replaced a piece at a time: until the new file is renamed
// into place the name has the old bytes, and every way of giving it up
// leaves no new file behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "platform/kept_file.h"

namespace {

class KeptReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("tessela-kept-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "drawing.recovery").string();
        ASSERT_EQ(file_.Create(path_), 0);
        ASSERT_EQ(file_.WriteAt(0, "old bytes", 9), 0);
    }
    void TearDown() override {
        platform::KeptFileFailureHook = nullptr;
        file_.Close();
        std::filesystem::remove_all(folder_);
    }
    std::string Text() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the folder besides the kept file's.
    size_t OtherNames() const {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) count += entry.path() != path_;
        return count;
    }
    // A replacement begun and written in pieces, "new ????" filled in last.
    void WriteNew() {
        ASSERT_EQ(file_.BeginReplacement(), 0);
        ASSERT_EQ(file_.AppendReplacement("new ", 4), 0);
        ASSERT_EQ(file_.AppendReplacement("????", 4), 0);
        ASSERT_EQ(file_.AppendReplacement(" bytes", 6), 0);
        ASSERT_EQ(file_.WriteReplacementAt(4, "file", 4), 0);
        EXPECT_EQ(file_.ReplacementSize(), 14u);
        EXPECT_EQ(Text(), "old bytes");  // the name is the old file's until the commit
        EXPECT_EQ(OtherNames(), 1u);
    }

    std::filesystem::path folder_;
    std::string path_;
    platform::KeptFile file_;
};

}  // namespace

TEST_F(KeptReplacementTest, ACommittedReplacementTakesTheNameAndIsHeld) {
    WriteNew();
    ASSERT_EQ(file_.CommitReplacement(), 0);
    EXPECT_EQ(Text(), "new file bytes");
    EXPECT_EQ(OtherNames(), 0u);
    EXPECT_FALSE(file_.Replacing());
    EXPECT_TRUE(platform::KeptFileInUse(path_));
    // The file held is the new one: writes go to it.
    ASSERT_EQ(file_.WriteAt(0, "NEW", 3), 0);
    EXPECT_EQ(Text(), "NEW file bytes");
}

TEST_F(KeptReplacementTest, EveryWayOfGivingUpLeavesTheOldFileAndNothingElse) {
    struct Case {
        const char* What;
        std::function<void(platform::KeptFile&)> GiveUp;
        bool StillHeld;  // the old file stays this one's
    };
    const Case cases[] = {
        {"abandoned", [](platform::KeptFile& file) { file.AbandonReplacement(); }, true},
        {"begun again", [](platform::KeptFile& file) { ASSERT_EQ(file.BeginReplacement(), 0); file.AbandonReplacement(); }, true},
        {"the file let go", [](platform::KeptFile& file) { file.Close(); }, false},
        {"a signal's handler", [](platform::KeptFile&) { platform::RemovePendingReplacement(); }, true},
        {"the sync refused",
         [](platform::KeptFile& file) {
             platform::KeptFileFailureHook = [](platform::FileStep step, const std::string&) {
                 return step == platform::FileStep::Sync ? EIO : 0;
             };
             EXPECT_EQ(file.CommitReplacement(), EIO);
             platform::KeptFileFailureHook = nullptr;
         },
         true},
        {"the rename refused",
         [](platform::KeptFile& file) {
             platform::KeptFileFailureHook = [](platform::FileStep step, const std::string&) {
                 return step == platform::FileStep::Rename ? EACCES : 0;
             };
             EXPECT_EQ(file.CommitReplacement(), EACCES);
             platform::KeptFileFailureHook = nullptr;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (!file_.IsOpen()) {
            ASSERT_EQ(file_.Take(path_), 0);
        }
        WriteNew();
        c.GiveUp(file_);
        EXPECT_EQ(Text(), "old bytes");
        EXPECT_EQ(OtherNames(), 0u);
        EXPECT_EQ(file_.IsOpen(), c.StillHeld);
        if (c.StillHeld) {
            EXPECT_TRUE(platform::KeptFileInUse(path_));
        }
        file_.AbandonReplacement();
    }
}

TEST_F(KeptReplacementTest, OnlyBytesAlreadyAppendedAreWrittenOver) {
    ASSERT_EQ(file_.BeginReplacement(), 0);
    ASSERT_EQ(file_.AppendReplacement("abcd", 4), 0);
    EXPECT_EQ(file_.WriteReplacementAt(2, "xyz", 3), EINVAL);
    EXPECT_EQ(file_.WriteReplacementAt(5, "", 0), EINVAL);
    EXPECT_EQ(file_.WriteReplacementAt(2, "xy", 2), 0);
    EXPECT_EQ(file_.ReplacementSize(), 4u);
    file_.AbandonReplacement();
    EXPECT_EQ(file_.AppendReplacement("abcd", 4), EBADF);  // nothing under way
    EXPECT_EQ(file_.CommitReplacement(), EBADF);
}
