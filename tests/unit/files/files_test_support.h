// A scratch directory for the file tests: each test runs inside its own and
// goes back where it was afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/main_loop.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "test_support.h"

// RunKeys with the allocation failure hook set once start-up has reset the
// editor (a reset clears it); the hook stays set until the test clears it.
inline void RunKeysFailingAllocations(std::function<bool(size_t)> hook, std::vector<KeyCode> keys,
                                      const std::vector<std::string>& arguments = {}) {
    keys.insert(keys.begin(), Key::Space);
    if (headless::RunEditor(arguments, std::move(keys), std::move(hook)).Exited) ADD_FAILURE() << "the program ended";
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        original_ = cwd;
        char pattern[] = "/tmp/tessela-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        ASSERT_EQ(chdir(directory_.c_str()), 0);
    }
    void TearDown() override {
        platform::FileFailureHook = nullptr;
        platform::AllocationFailureHook = nullptr;
        ASSERT_EQ(chdir(original_.c_str()), 0);
        std::filesystem::remove_all(directory_);
    }

    const std::string& Directory() const { return directory_; }

    static void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& name) {
        struct stat status;
        return lstat(name.c_str(), &status) == 0;
    }
    // Every name in the scratch directory, hidden ones too, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The display as it is now.
    static ScreenImage Display() {
        ScreenImage image;
        std::memcpy(&image, &platform::DisplayMemory, sizeof image);
        return image;
    }
    static bool SameImage(const ScreenImage& a, const ScreenImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    // "text" and CR LF, then blank lines up to 24.
    static std::string PageOf(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        for (size_t i = lines.size(); i < 24; ++i) bytes += "\r\n";
        return bytes;
    }

private:
    std::string original_;
    std::string directory_;
};
