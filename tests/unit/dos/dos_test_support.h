// A scratch directory for the tests of the commands that reach the system:
// each test runs inside its own, with HOME and SHELL as it sets them, and
// everything goes back as it was afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "unit/editing_support.h"

// A drawing with something on rows 0 and 23 (row 23 is what the prompts
// cover), the cursor left at (1, 1).
inline std::vector<KeyCode> Drawing() { return Script("abc", Key::PgDn, "z", Key::Down, Key::Right); }

inline std::vector<KeyCode> Then(std::vector<KeyCode> keys, const std::vector<KeyCode>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// After a command that leaves the drawing as it found it: the display as it
// was before, the cursor back at (1, 1), the colours the start-up ones.
inline void ExpectDrawingBack(const ScreenImage& before, const std::string& label = "") {
    EXPECT_EQ(editing::FirstDifference(before), "") << label;
    EXPECT_EQ(Editor.CursorRow, 1) << label;
    EXPECT_EQ(Editor.CursorColumn, 1) << label;
    EXPECT_EQ(platform::HardwareCursor.Row, 1) << label;
    EXPECT_EQ(platform::HardwareCursor.Column, 1) << label;
    EXPECT_EQ(Editor.TextColor, 15) << label;
    EXPECT_EQ(Editor.ClearColor, 7) << label;
}

class DosTest : public ::testing::Test {
protected:
    void SetUp() override {
        original_ = std::filesystem::current_path();
        char pattern[] = "/tmp/tessela-dos-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The real path: the system reports the working directory so.
        directory_ = std::filesystem::canonical(pattern);
        std::filesystem::current_path(directory_);
        home_ = Saved("HOME");
        shell_ = Saved("SHELL");
    }
    void TearDown() override {
        std::filesystem::current_path(original_);
        std::filesystem::remove_all(directory_);
        Put("HOME", home_);
        Put("SHELL", shell_);
    }

    const std::filesystem::path& Directory() const { return directory_; }

    static void WriteFile(const std::string& name, const std::string& bytes, bool executable = false) {
        std::ofstream(name, std::ios::binary) << bytes;
        if (executable) chmod(name.c_str(), 0755);
    }
    static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

private:
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::filesystem::path original_, directory_;
    std::optional<std::string> home_, shell_;
};
