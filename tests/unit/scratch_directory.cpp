// Every unit and behaviour test runs inside a fresh scratch directory of its
// own, removed when the tests end: a command that saves a file by a relative
// name (a block saved as "#", say) never writes into the directory the tests
// were started in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ScratchDirectory : public ::testing::Environment {
public:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tessela-tests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        ASSERT_EQ(chdir(directory_.c_str()), 0);
        // The recovery files of the editors the tests run go here too.
        ASSERT_EQ(setenv("XDG_STATE_HOME", (directory_ + "/.state").c_str(), 1), 0);
    }
    void TearDown() override {
        // Leave the directory before removing it; "/" always exists.
        ASSERT_EQ(chdir("/"), 0);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

private:
    std::string directory_;  // the scratch directory of this run
};

// Registered before main runs; GoogleTest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const Scratch = ::testing::AddGlobalTestEnvironment(new ScratchDirectory);

}  // namespace
