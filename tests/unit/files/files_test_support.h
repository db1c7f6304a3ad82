// A scratch directory for the file tests: each test runs inside its own and
// goes back where it was afterwards.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The unprivileged user the permission cases run as.
struct Nobody {
    uid_t User = 65534;
    gid_t Group = 65534;
};
inline Nobody NobodyIds() {
    Nobody ids;
    if (const passwd* user = getpwnam("nobody")) ids.User = user->pw_uid, ids.Group = user->pw_gid;
    if (const group* group = getgrnam("nogroup")) ids.Group = group->gr_gid;
    return ids;
}

// How a child process ended and what it reported.
struct ChildOutcome {
    bool Exited = false;  // ended by _exit, not by a signal
    int Signal = 0;       // the signal that ended it
    std::string Report;
};

// Runs body in a child process (as nobody when asUnprivileged), without core
// dumps; what body returns comes back as the report.
inline ChildOutcome RunInChild(const std::function<std::string()>& body, bool asUnprivileged = false) {
    int report[2];
    if (pipe(report) != 0) return {};
    // The unprivileged user keeps its recovery files in a directory of its own.
    char state[] = "/tmp/tessela-nobody-state-XXXXXX";
    if (asUnprivileged) {
        const Nobody ids = NobodyIds();
        if (mkdtemp(state) == nullptr || chown(state, ids.User, ids.Group) != 0) return {};
    }
    headless::UseOwnStateHome();  // the child's runs use it: one killed by a signal leaves nothing
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (asUnprivileged) {
            const Nobody ids = NobodyIds();
            if (setgroups(0, nullptr) != 0 || setresgid(ids.Group, ids.Group, ids.Group) != 0 ||
                setresuid(ids.User, ids.User, ids.User) != 0)
                _exit(120);
            setenv("XDG_STATE_HOME", state, 1);
        }
        const std::string text = body();
        headless::RemoveOwnStateHome();  // what the child's own runs made
        if (write(report[1], text.data(), text.size()) < 0) _exit(121);
        _exit(0);
    }
    close(report[1]);
    ChildOutcome outcome;
    char buffer[4096];
    ssize_t got;
    while ((got = read(report[0], buffer, sizeof buffer)) > 0) outcome.Report.append(buffer, static_cast<size_t>(got));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.Exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (asUnprivileged) {
        std::error_code ignored;
        std::filesystem::remove_all(state, ignored);
    }
    return outcome;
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
    static ino_t InodeOf(const std::string& name) {
        struct stat status;
        return stat(name.c_str(), &status) == 0 ? status.st_ino : 0;
    }
    static bool Exists(const std::string& name) {
        struct stat status;
        return lstat(name.c_str(), &status) == 0;
    }
    // Every name in the scratch directory (or a folder in it), hidden ones
    // too, sorted.
    std::vector<std::string> Entries(const std::string& folder = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? directory_ : folder))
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
