// What a save does to the file it replaces: who may write it, its links,
// owner, mode and attributes, and what is left after a failure, a signal or
// the file-size limit. Keys in; files, inodes and the message row out.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <csignal>

#include "files/screen_file.h"
#include "files_test_support.h"

namespace {

const std::string kOld = "@0E@Old\r\n";

// Hi typed on a blank page and saved under name, with y to the overwrite
// question when the name is taken.
std::vector<KeyCode> SaveHiAs(const std::string& name) {
    if (!platform::FindNormalFile(name)) return Script("Hi", Key::AltS, name.c_str(), Key::Enter);
    return Script("Hi", Key::AltS, name.c_str(), Key::Enter, "y", Key::Enter);
}

// A drawing of pages pages, a row of 79 letters on every line in 1E; the
// bytes the writer gives for it.
std::string BigDrawing(int pages) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(pages) * 24 * 81 + 4);
    bytes += "@1E@";
    for (int page = 0; page < pages; ++page)
        for (int row = 0; row < 24; ++row) {
            bytes.append(79, static_cast<char>('A' + (page + row) % 26));
            bytes += "\r\n";
        }
    return bytes;
}

std::string ExtendedAttribute(const std::string& file, const char* name) {
    char value[4096];
    const ssize_t got = getxattr(file.c_str(), name, value, sizeof value);
    return got < 0 ? std::string("<none>") : std::string(value, static_cast<size_t>(got));
}

// In a child: the signal removes the pending new file of a save, as the
// program's own handler does, then takes its default action.
void HandleAsTheProgramDoes(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = [](int caught) {
        platform::RemovePendingOutputFile();
        raise(caught);
    };
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signalNumber, &action, nullptr);
}

struct stat StatusOf(const std::string& name) {
    struct stat status {};
    stat(name.c_str(), &status);
    return status;
}

}  // namespace

// The cases with files of other users, which only root can make.
class SaveSafetyTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
        hi_ = PageOf({"@0F@Hi"});
    }
    std::string hi_;  // the file SaveHiAs writes
};

// Failures, signals, limits and pieces, for any user.
using SaveOutputTest = FilesTest;

TEST_F(SaveSafetyTest, AReplacedFileKeepsWhatItWasAndALinkedOneItsInode) {
    const Nobody nobody = NobodyIds();
    struct Case {
        const char* what;
        std::function<void()> setUp;  // on f.bbs, which holds kOld
        bool inPlace;                 // the inode stays
        std::function<void()> check;
    };
    const Case cases[] = {
        {"owner, group and mode", [&] { ASSERT_EQ(chown("f.bbs", nobody.User, nobody.Group), 0); ASSERT_EQ(chmod("f.bbs", 0640), 0); },
         false,
         [&] {
             const struct stat s = StatusOf("f.bbs");
             EXPECT_EQ(s.st_uid, nobody.User);
             EXPECT_EQ(s.st_gid, nobody.Group);
             EXPECT_EQ(s.st_mode & 07777, 0640u);
         }},
        {"a user attribute", [] { ASSERT_EQ(setxattr("f.bbs", "user.note", "kept", 4, 0), 0); }, false,
         [] { EXPECT_EQ(ExtendedAttribute("f.bbs", "user.note"), "kept"); }},
        {"an access control list",
         [&] { ASSERT_EQ(std::system("setfacl -m u:nobody:rw- f.bbs"), 0); },
         false,
         [&] {
             EXPECT_NE(ExtendedAttribute("f.bbs", "system.posix_acl_access"), "<none>");
             EXPECT_EQ(std::system("getfacl -c f.bbs 2>/dev/null | grep -qx 'user:nobody:rw-'"), 0);
         }},
        {"two hard links", [] { ASSERT_EQ(link("f.bbs", "other.bbs"), 0); }, true,
         [&] {
             EXPECT_EQ(ReadFile("other.bbs"), hi_);
             EXPECT_EQ(InodeOf("other.bbs"), InodeOf("f.bbs"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Entries()) std::filesystem::remove(name);
        WriteFile("f.bbs", kOld);
        c.setUp();
        const ino_t before = InodeOf("f.bbs");
        RunKeys(SaveHiAs("f.bbs"));
        EXPECT_EQ(RowText(23, 0, 10), std::string(10, ' '));  // no message
        EXPECT_EQ(ReadFile("f.bbs"), hi_);
        EXPECT_EQ(InodeOf("f.bbs") == before, c.inPlace);
        c.check();
        for (const std::string& name : Entries()) EXPECT_NE(name[0], '.') << name;  // nothing left beside it
    }
}

TEST_F(SaveSafetyTest, LinksInAStickyDirectoryFollowTheKernelsRule) {
    const Nobody nobody = NobodyIds();
    constexpr uid_t kStranger = 54321;  // neither the user nor the directory's owner
    std::filesystem::create_directory("shared");
    ASSERT_EQ(chmod("shared", 01777), 0);
    std::filesystem::create_directory("plain");
    ASSERT_EQ(chmod("plain", 0777), 0);
    struct Case {
        const char* what;
        std::string link;
        uid_t linkOwner;
        uid_t directoryOwner;
        bool followed;
    };
    const Case cases[] = {
        {"the user's own link", "shared/l.bbs", 0, 0, true},
        {"another user's link", "shared/l.bbs", nobody.User, 0, false},
        {"a link of the directory's owner", "shared/l.bbs", nobody.User, nobody.User, true},
        {"a stranger's link in another's directory", "shared/l.bbs", kStranger, nobody.User, false},
        {"another user's link outside a sticky directory", "plain/l.bbs", nobody.User, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("target.bbs", kOld);
        std::filesystem::remove(c.link);
        std::filesystem::create_symlink("../target.bbs", c.link);
        ASSERT_EQ(lchown(c.link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
        const std::string folder = c.link.substr(0, c.link.find('/'));
        ASSERT_EQ(chown(folder.c_str(), c.directoryOwner, static_cast<gid_t>(-1)), 0);
        RunKeys(SaveHiAs(c.link));
        EXPECT_EQ(ReadFile("target.bbs"), c.followed ? hi_ : kOld);
        EXPECT_EQ(RowText(23, 0, 19), c.followed ? std::string(19, ' ') : "Unable To Open File");
        EXPECT_TRUE(std::filesystem::is_symlink(c.link));
        EXPECT_EQ(Entries(folder).size(), 1u);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"plain", "shared", "target.bbs"}));
    }
}

TEST_F(SaveSafetyTest, WhatTheUserMayWriteAsAnUnprivilegedUser) {
    const Nobody nobody = NobodyIds();
    ASSERT_EQ(chmod(Directory().c_str(), 0755), 0);  // nobody may come in
    std::filesystem::create_directory("open");       // nobody's own
    ASSERT_EQ(chown("open", nobody.User, nobody.Group), 0);
    std::filesystem::create_directory("closed");  // root's, 0755
    ASSERT_EQ(chmod("closed", 0755), 0);
    struct Case {
        const char* what;
        std::string name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* message;  // on row 23; nullptr for none
        bool written;
    };
    const Case cases[] = {
        {"one's own read-only file", "open/ro.bbs", nobody.User, nobody.Group, 0444, "Unable To Open File", false},
        {"another's file one may not write", "open/root.bbs", 0, 0, 0644, "Unable To Open File", false},
        {"one's own file in a directory one may not write", "closed/mine.bbs", nobody.User, nobody.Group, 0644,
         nullptr, true},
        {"another's file one may write", "open/shared.bbs", 0, nobody.Group, 0664, nullptr, true},
        {"a new name in a directory one may not write", "closed/new.bbs", 0, 0, 0, "Unable To Open File", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode != 0) {
            WriteFile(c.name, kOld);
            ASSERT_EQ(chown(c.name.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(chmod(c.name.c_str(), c.mode), 0);
        }
        const ino_t inode = InodeOf(c.name);
        const ChildOutcome outcome = RunInChild(
            [&] {
                RunKeys(SaveHiAs(c.name));
                return RowText(23, 0, 20);
            },
            true);
        ASSERT_TRUE(outcome.Exited);
        EXPECT_EQ(outcome.Report, c.message != nullptr ? std::string(c.message) + " " : std::string(20, ' '));
        if (c.mode == 0) {
            EXPECT_FALSE(Exists(c.name));
        } else {
            EXPECT_EQ(ReadFile(c.name), c.written ? hi_ : kOld);
            EXPECT_EQ(InodeOf(c.name), inode);  // written in place, or not at all
            const struct stat s = StatusOf(c.name);
            EXPECT_EQ(s.st_uid, c.owner);
            EXPECT_EQ(s.st_gid, c.group);
            EXPECT_EQ(s.st_mode & 07777, c.mode);
        }
        std::filesystem::remove(c.name);
    }
    EXPECT_TRUE(Entries("open").empty());
    EXPECT_TRUE(Entries("closed").empty());
}

// The nameless new file, its named stand-in where the file system refuses
// nameless files, and the old file written in place: seen half way through a
// save (at the flush), and after a failure at each step.
TEST_F(SaveOutputTest, NothingIsLeftBehindByAFailedSave) {
    WriteFile("big.bbs", BigDrawing(2000));
    enum class Way { Nameless, Named, InPlace };
    struct Step {
        const char* what;
        platform::FileStep step;
        int after;  // steps of that kind that succeed first
    };
    const Step steps[] = {
        {"the first write", platform::FileStep::Write, 0},
        {"a write half way", platform::FileStep::Write, 2},
        {"the flush to disk", platform::FileStep::Sync, 0},
        {"the rename", platform::FileStep::Rename, 0},
    };
    for (Way way : {Way::Nameless, Way::Named, Way::InPlace}) {
        for (const Step& s : steps) {
            if (way == Way::InPlace && s.step == platform::FileStep::Rename) continue;  // nothing is renamed
            SCOPED_TRACE(std::string(s.what) + (way == Way::Nameless ? ", nameless" : way == Way::Named ? ", named" : ", in place"));
            WriteFile("keep.bbs", kOld);
            if (way == Way::InPlace) {
                ASSERT_EQ(link("keep.bbs", "keep-link.bbs"), 0);
            }
            std::vector<std::string> midway;
            int seen = 0;
            platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
                if (step == platform::FileStep::NamelessFile && way == Way::Named) return EOPNOTSUPP;
                if (step == platform::FileStep::Write && midway.empty()) midway = Entries();
                if (step != s.step) return 0;
                return seen++ >= s.after ? ENOSPC : 0;
            };
            RunKeys(Script(Key::AltS, "keep.bbs", Key::Enter, "y", Key::Enter), {"big.bbs"});
            platform::FileFailureHook = nullptr;
            EXPECT_EQ(RowText(23, 0, 20), "Unable To Write File");
            EXPECT_EQ(ReadFile("keep.bbs"), kOld);  // in place: the old bytes put back
            std::vector<std::string> expected = {"big.bbs", "keep.bbs"};
            if (way == Way::InPlace) expected = {"big.bbs", "keep-link.bbs", "keep.bbs"};
            EXPECT_EQ(Entries(), expected);
            if (way == Way::Named) {
                // While writing, the named stand-in is there, hidden beside the old file.
                ASSERT_EQ(midway.size(), 3u);
                EXPECT_EQ(midway[0].rfind(".keep.bbs.", 0), 0u) << midway[0];
            } else {
                EXPECT_EQ(midway, expected);  // nameless, or the old file itself
            }
            std::filesystem::remove("keep-link.bbs");
        }
    }
}

TEST_F(SaveOutputTest, ASignalInTheMiddleOfASaveLeavesTheOldFileWhole) {
    WriteFile("big.bbs", BigDrawing(2000));
    struct Case {
        int signal;
        platform::FileStep step;
        int after;
        bool named;
    };
    const Case cases[] = {
        {SIGTERM, platform::FileStep::Write, 2, true},  {SIGHUP, platform::FileStep::Sync, 0, true},
        {SIGINT, platform::FileStep::Rename, 0, true},  {SIGQUIT, platform::FileStep::Write, 1, true},
        {SIGTERM, platform::FileStep::Rename, 0, false}, {SIGHUP, platform::FileStep::Write, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.named ? ", named" : ", nameless"));
        WriteFile("keep.bbs", kOld);
        const ChildOutcome outcome = RunInChild([&] {
            HandleAsTheProgramDoes(c.signal);
            int seen = 0;
            platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
                if (step == platform::FileStep::NamelessFile && c.named) return EOPNOTSUPP;
                if (step == c.step && seen++ == c.after) raise(c.signal);
                return 0;
            };
            RunKeys(Script(Key::AltS, "keep.bbs", Key::Enter, "y", Key::Enter), {"big.bbs"});
            return std::string("not ended");
        });
        EXPECT_EQ(outcome.Signal, c.signal) << outcome.Report;
        EXPECT_EQ(ReadFile("keep.bbs"), kOld);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"big.bbs", "keep.bbs"}));
    }
}

TEST_F(SaveOutputTest, TheFileSizeLimitMakesTheWriteFail) {
    WriteFile("big.bbs", BigDrawing(100));  // about 190 KiB
    struct Case {
        const char* what;
        std::string name;
        bool linked;  // written in place
    };
    const Case cases[] = {
        {"a new name", "new.bbs", false},
        {"a file replaced", "keep.bbs", false},
        {"a file written in place", "keep.bbs", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Entries())
            if (name != "big.bbs") std::filesystem::remove(name);
        WriteFile("keep.bbs", kOld);
        if (c.linked) {
            ASSERT_EQ(link("keep.bbs", "keep-link.bbs"), 0);
        }
        const ChildOutcome outcome = RunInChild([&] {
            const rlimit limit{64 * 1024, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::vector<KeyCode> keys = Script(Key::AltS, c.name.c_str(), Key::Enter);
            if (Exists(c.name)) keys = Script(Key::AltS, c.name.c_str(), Key::Enter, "y", Key::Enter);
            RunKeys(keys, {"big.bbs"});
            return RowText(23, 0, 20);
        });
        ASSERT_TRUE(outcome.Exited) << "ended by signal " << outcome.Signal;
        EXPECT_EQ(outcome.Report, "Unable To Write File");
        EXPECT_EQ(ReadFile("keep.bbs"), kOld);
        std::vector<std::string> expected = {"big.bbs", "keep.bbs"};
        if (c.linked) expected = {"big.bbs", "keep-link.bbs", "keep.bbs"};
        EXPECT_EQ(Entries(), expected);
    }
}

TEST_F(SaveOutputTest, ALargeDrawingIsWrittenInFewLargePieces) {
    const std::string bytes = BigDrawing(2000);
    WriteFile("big.bbs", bytes);
    int writes = 0;
    platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
        if (step == platform::FileStep::Write) ++writes;
        return 0;
    };
    RunKeys(Script(Key::AltS, "copy.bbs", Key::Enter), {"big.bbs"});
    platform::FileFailureHook = nullptr;
    EXPECT_EQ(ReadFile("copy.bbs"), bytes);
    EXPECT_EQ(static_cast<size_t>(writes), (bytes.size() + platform::kOutputPieceBytes - 1) / platform::kOutputPieceBytes);
}

// A file written in place (it has another hard link, its directory takes no
// new file, or it is another user's) with a signal that ends the program
// coming in the middle of the slowed write: the signal waits until the file
// is whole, the new one or, when the write then fails, the old one put back,
// and then ends the program.
TEST_F(SaveSafetyTest, ASignalDuringAnInPlaceSaveWaitsUntilTheFileIsWhole) {
    const std::string drawing = BigDrawing(2000);  // four pieces
    WriteFile("big.bbs", drawing);
    ASSERT_EQ(chmod(Directory().c_str(), 0755), 0);  // nobody may come in
    const Nobody nobody = NobodyIds();
    enum class Way { Linked, ClosedDirectory, AnothersFile };
    struct Case {
        const char* what;
        Way way;
        int signal;
        platform::FileStep step;  // where the signal comes
        int after;                // steps of that kind first
        bool failsAfter;          // the next write fails: the old bytes go back
    };
    const Case cases[] = {
        {"linked, SIGTERM in the second piece", Way::Linked, SIGTERM, platform::FileStep::Write, 1, false},
        {"linked, SIGHUP at the flush", Way::Linked, SIGHUP, platform::FileStep::Sync, 0, false},
        {"linked, SIGINT, then the disk is full", Way::Linked, SIGINT, platform::FileStep::Write, 0, true},
        {"a closed directory, SIGHUP", Way::ClosedDirectory, SIGHUP, platform::FileStep::Write, 2, false},
        {"a closed directory, SIGTERM, then the disk is full", Way::ClosedDirectory, SIGTERM,
         platform::FileStep::Write, 1, true},
        {"another's file, SIGQUIT", Way::AnothersFile, SIGQUIT, platform::FileStep::Write, 1, false},
        {"another's file, SIGALRM, then the disk is full", Way::AnothersFile, SIGALRM, platform::FileStep::Write, 2,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("in");
        std::filesystem::create_directory("in");
        WriteFile("in/keep.bbs", kOld);
        const bool unprivileged = c.way != Way::Linked;
        if (c.way == Way::Linked) {
            ASSERT_EQ(link("in/keep.bbs", "in/keep-link.bbs"), 0);
        }
        if (c.way == Way::ClosedDirectory) {
            ASSERT_EQ(chown("in/keep.bbs", nobody.User, nobody.Group), 0);
            ASSERT_EQ(chmod("in", 0555), 0);
        }
        if (c.way == Way::AnothersFile) {
            ASSERT_EQ(chown("in", nobody.User, nobody.Group), 0);
            ASSERT_EQ(chown("in/keep.bbs", 0, nobody.Group), 0);
            ASSERT_EQ(chmod("in/keep.bbs", 0664), 0);
        }
        const ino_t inode = InodeOf("in/keep.bbs");
        const ChildOutcome outcome = RunInChild(
            [&] {
                HandleAsTheProgramDoes(c.signal);
                int seen = 0;
                bool sent = false;
                platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
                    if (sent && c.failsAfter && step == platform::FileStep::Write) return ENOSPC;
                    if (step != c.step || seen++ != c.after) return 0;
                    kill(getpid(), c.signal);
                    sent = true;
                    usleep(20000);  // a slow disk: the write goes on after the signal
                    return 0;
                };
                RunKeys(Script(Key::AltS, "in/keep.bbs", Key::Enter, "y", Key::Enter), {"big.bbs"});
                return RowText(23, 0, 20);
            },
            unprivileged);
        ASSERT_EQ(chmod("in", 0755), 0);
        EXPECT_EQ(outcome.Signal, c.signal) << outcome.Report;
        EXPECT_EQ(InodeOf("in/keep.bbs"), inode);  // written in place
        const std::string now = ReadFile("in/keep.bbs");
        EXPECT_TRUE(now == (c.failsAfter ? kOld : drawing)) << now.size() << " bytes";
        std::vector<std::string> expected = {"keep.bbs"};
        if (c.way == Way::Linked) expected = {"keep-link.bbs", "keep.bbs"};
        EXPECT_EQ(Entries("in"), expected);
    }
}

// Old bytes that cannot be read first could not be put back after a failed
// write: such a file is not written at all.
TEST_F(SaveOutputTest, AFileWhoseOldBytesCannotBeKeptIsNotWrittenInPlace) {
    WriteFile("keep.bbs", kOld);
    ASSERT_EQ(link("keep.bbs", "keep-link.bbs"), 0);
    const std::vector<KeyCode> save = Script("Hi", Key::AltS, "keep.bbs", Key::Enter, "y", Key::Enter);
    // They cannot be read.
    platform::FileFailureHook = [](platform::FileStep step, const std::string&) {
        return step == platform::FileStep::Read ? EIO : 0;
    };
    RunKeys(save);
    platform::FileFailureHook = nullptr;
    EXPECT_EQ(RowText(23, 0, 20), "Unable To Write File");
    EXPECT_EQ(ReadFile("keep.bbs"), kOld);
    // No memory for them (the old file is made larger than anything else the save allocates).
    const std::string old = kOld + std::string(3 << 20, 'x');
    WriteFile("keep.bbs", old);
    RunKeysFailingAllocations([&](size_t bytes) { return bytes == old.size() + 1; }, save);
    EXPECT_EQ(RowText(23, 0, 30), "Unable to Allocate File Buffer");
    EXPECT_EQ(ReadFile("keep.bbs"), old);
}

// Without /proc (a chroot, a container) the nameless new file cannot be
// given its name: the save writes a named one instead, made just like it.
TEST_F(SaveOutputTest, WithoutProcASaveFallsBackToANamedNewFile) {
    const std::string hi = PageOf({"@0F@Hi"});
    struct Case {
        const char* what;
        std::string name;
        mode_t oldMode;  // 0: a new name
        bool linked;     // written in place
    };
    const Case cases[] = {
        {"a new name", "new.bbs", 0, false},
        {"a file replaced", "keep.bbs", 0640, false},
        {"a file written in place", "keep.bbs", 0604, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Entries()) std::filesystem::remove(name);
        if (c.oldMode != 0) {
            WriteFile(c.name, kOld);
            ASSERT_EQ(chmod(c.name.c_str(), c.oldMode), 0);
        }
        if (c.linked) {
            ASSERT_EQ(link(c.name.c_str(), "other.bbs"), 0);
        }
        const ino_t inode = InodeOf(c.name);
        int linkTries = 0;
        platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
            if (step != platform::FileStep::LinkNameless) return 0;
            ++linkTries;
            return ENOENT;  // /proc/self/fd is not there
        };
        RunKeys(SaveHiAs(c.name));
        platform::FileFailureHook = nullptr;
        EXPECT_EQ(RowText(23, 0, 20), std::string(20, ' '));
        EXPECT_EQ(ReadFile(c.name), hi);
        EXPECT_EQ(linkTries, c.linked ? 0 : 1);
        if (c.oldMode != 0) {
            EXPECT_EQ(StatusOf(c.name).st_mode & 07777, c.oldMode);
            EXPECT_EQ(InodeOf(c.name) == inode, c.linked);
        }
        std::vector<std::string> expected = {c.name};
        if (c.linked) expected = {c.name, "other.bbs"};
        EXPECT_EQ(Entries(), expected);  // no hidden file left beside it
    }
}

// Another user changes what a name in a sticky directory gives between the
// save's checks and its open: what is opened is what was checked, or nothing.
TEST_F(SaveSafetyTest, ALinkPutInPlaceAfterTheCheckIsNotFollowed) {
    constexpr uid_t kStranger = 54321;  // neither the user nor the directory's owner
    std::filesystem::create_directory("shared");
    ASSERT_EQ(chmod("shared", 01777), 0);
    const auto plantStrangersLink = [] {
        std::filesystem::remove("shared/f.bbs");
        std::filesystem::create_symlink("../target.bbs", "shared/f.bbs");
        ASSERT_EQ(lchown("shared/f.bbs", kStranger, static_cast<gid_t>(-1)), 0);
    };
    struct Case {
        const char* what;
        std::function<void()> before;  // what the name gives when checked
    };
    const Case cases[] = {
        {"a file, then a link", [] { WriteFile("shared/f.bbs", kOld); }},
        {"a new name, then a link", [] {}},
        {"the user's own link, then a stranger's", [] { std::filesystem::create_symlink("../mine.bbs", "shared/f.bbs"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("shared/f.bbs");
        WriteFile("target.bbs", kOld);
        WriteFile("mine.bbs", kOld);
        c.before();
        const std::vector<KeyCode> keys = SaveHiAs("shared/f.bbs");
        platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
            if (step == platform::FileStep::Open) plantStrangersLink();
            return 0;
        };
        RunKeys(keys);
        platform::FileFailureHook = nullptr;
        EXPECT_EQ(RowText(23, 0, 19), "Unable To Open File");
        EXPECT_EQ(ReadFile("target.bbs"), kOld);
        EXPECT_EQ(ReadFile("mine.bbs"), kOld);
        EXPECT_EQ(Entries("shared"), std::vector<std::string>{"f.bbs"});
    }
}

// ALT-K removes the entry it checked, or nothing: a file put in its place
// between the check and the removal stays.
TEST_F(SaveOutputTest, DeleteRemovesOnlyTheFileItChecked) {
    struct Case {
        const char* what;
        std::function<void()> swap;  // between the check and the removal
        bool removed;
    };
    const Case cases[] = {
        {"nothing changes", [] {}, true},
        {"another file renamed over it", [] { ASSERT_EQ(std::rename("other.bbs", "f.bbs"), 0); }, false},
        {"a link put in its place",
         [] {
             std::filesystem::remove("f.bbs");
             std::filesystem::create_symlink("other.bbs", "f.bbs");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Entries()) std::filesystem::remove(name);
        WriteFile("f.bbs", kOld);
        WriteFile("other.bbs", "@0C@Other\r\n");
        platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
            if (step == platform::FileStep::Delete) c.swap();
            return 0;
        };
        RunKeys(Script(Key::AltK, "f.bbs", Key::Enter, "y", Key::Enter));
        platform::FileFailureHook = nullptr;
        EXPECT_EQ(Exists("f.bbs"), !c.removed);
        EXPECT_EQ(RowText(23, 0, 21), c.removed ? std::string(21, ' ') : "Unable To Delete File");
    }
}

// Only regular files, new names and character devices take a save, and none
// holds the editor: a fifo whose reader never reads is refused at once, a
// terminal that takes nothing fails the write after a short wait.
TEST_F(SaveOutputTest, NothingButFilesAndDevicesTakesASaveAndNoneHangs) {
    WriteFile("big.bbs", BigDrawing(100));  // about 190 KiB, more than a pipe or terminal holds
    const int master = posix_openpt(O_RDWR | O_NOCTTY);  // never read
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    const int slave = open(terminal.c_str(), O_RDWR | O_NOCTTY);  // kept open: the terminal stays
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    const int reader = open("pipe", O_RDONLY | O_NONBLOCK);  // never reads
    ASSERT_GE(reader, 0);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket");
    ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        const char* what;
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {"a fifo whose reader never reads", "pipe", "Unable To Open File"},
        {"a socket", "socket", "Unable To Open File"},
        {"a terminal that takes nothing", terminal, "Unable To Write File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildOutcome outcome = RunInChild([&] {
            alarm(20);  // a save that hangs ends here
            RunKeys(Script(Key::AltS, c.name.c_str(), Key::Enter), {"big.bbs"});
            return RowText(23, 0, 20);
        });
        ASSERT_TRUE(outcome.Exited) << "ended by signal " << outcome.Signal;
        EXPECT_EQ(outcome.Report, (std::string(c.message) + "  ").substr(0, 20));
    }
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0);  // nothing went into the fifo
    close(reader);
    close(socketFd);
    close(slave);
    close(master);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"big.bbs", "pipe", "socket"}));
}
