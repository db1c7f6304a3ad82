// Two editors on one file: a save over the drawing's file that another
// program wrote since it was loaded (or last saved) asks first. Keys in;
// the questions asked and the file's bytes out.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include "files_test_support.h"
#include "headless/headless.h"

namespace {

const std::string kLoaded = "@0E@Old\r\n";
const std::string kTheirs = "@0C@Theirs, longer\r\n";  // what the other editor saved
constexpr KeyCode kOtherEditor = 0x7FFF;               // in a script: the other program acts here

const char kChanged[] = "File Changed On Disk Since It Was Loaded, OverWrite (Y/N)?";
const char kExists[] = "File Name Exists, OverWrite (Y/N)?";

// Runs keys on the editor started with x.bbs; `act` runs where the script
// holds kOtherEditor. Gives the questions row 23 showed, in order.
std::vector<std::string> QuestionsAsked(std::vector<KeyCode> keys, const std::function<void()>& act) {
    std::vector<std::string> asked;
    headless::ScriptedKeyHook = [&](KeyCode key) {
        const std::string row = RowText(23);
        const std::string text = row.substr(0, row.find('?') + 1);  // the question, not the answer typed
        if (text.rfind("File ", 0) == 0 && (asked.empty() || asked.back() != text)) asked.push_back(text);
        if (key != kOtherEditor) return false;
        act();
        return true;
    };
    RunKeys(std::move(keys), {"x.bbs"});
    headless::ScriptedKeyHook = nullptr;
    return asked;
}

void WriteBytes(const std::string& name, const std::string& bytes) {
    std::FILE* out = std::fopen(name.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

}  // namespace

using ChangedOnDiskTest = FilesTest;

TEST_F(ChangedOnDiskTest, ASaveOverAFileAnotherProgramWroteAsksFirst) {
    const std::string saved = PageOf({"@0F@Hi@0E@d"});
    const std::vector<KeyCode> save = Script(Key::AltS, Key::Enter);
    struct Case {
        const char* what;
        std::function<void()> other;  // what the other program does after the load
        std::vector<KeyCode> answers;   // to the questions that come
        std::vector<std::string> asked;
        bool written;
    };
    const Case cases[] = {
        {"nobody else wrote it", [] {}, Script("y", Key::Enter), {kExists}, true},
        {"rewritten in place", [] { WriteBytes("x.bbs", kTheirs); }, Script("y", Key::Enter, "y", Key::Enter),
         {kChanged, kExists}, true},
        {"rewritten, no to the first question", [] { WriteBytes("x.bbs", kTheirs); }, Script("n", Key::Enter),
         {kChanged}, false},
        {"rewritten, Enter alone to the first question", [] { WriteBytes("x.bbs", kTheirs); }, Script(Key::Enter),
         {kChanged}, false},
        {"rewritten, no to the second question", [] { WriteBytes("x.bbs", kTheirs); },
         Script("y", Key::Enter, "n", Key::Enter), {kChanged, kExists}, false},
        {"replaced by a new file renamed over it",
         [] {
             WriteBytes("new.tmp", kTheirs);
             ASSERT_EQ(std::rename("new.tmp", "x.bbs"), 0);
         },
         Script("y", Key::Enter, "y", Key::Enter), {kChanged, kExists}, true},
        {"the same bytes, but touched",
         [] {
             const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
             ASSERT_EQ(utimensat(AT_FDCWD, "x.bbs", times, 0), 0);
         },
         Script("y", Key::Enter, "y", Key::Enter), {kChanged, kExists}, true},
        {"removed: a new file, no question", [] { std::remove("x.bbs"); }, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("x.bbs", kLoaded);
        const std::vector<KeyCode> keys = Script("Hi", kOtherEditor) + save + c.answers;
        c.other();
        const std::string theirs = ReadFile("x.bbs");  // what the other program leaves
        WriteBytes("x.bbs", kLoaded);
        EXPECT_EQ(QuestionsAsked(keys, c.other), c.asked);
        EXPECT_EQ(ReadFile("x.bbs"), c.written ? saved : theirs);
        EXPECT_EQ(RowText(23, 0, 20), std::string(20, ' '));
    }
}

TEST_F(ChangedOnDiskTest, TheEditorsOwnSavesAndOtherNamesDoNotCount) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        std::vector<std::string> asked;
    };
    const std::vector<KeyCode> saveAgain = Script(Key::AltS, Key::Enter, "y", Key::Enter);
    const Case cases[] = {
        // The first save's file is the one the second compares with.
        {"a second save after its own", Script("A") + saveAgain + Script("B") + saveAgain, {kExists}},
        // Another editor saved under another name: that file is not the drawing's.
        {"another file changed, saved under its name",
         Script(kOtherEditor, Key::AltS, "y.bbs", Key::Enter, "y", Key::Enter), {kExists}},
        // The drawing's file changed after this editor saved it.
        {"changed after a save of its own", saveAgain + Script(kOtherEditor) + saveAgain + Script("y", Key::Enter),
         {kExists, kChanged, kExists}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("x.bbs", kLoaded);
        WriteBytes("y.bbs", kLoaded);
        EXPECT_EQ(QuestionsAsked(c.keys,
                                 [] {
                                     WriteBytes("x.bbs", kTheirs);
                                     WriteBytes("y.bbs", kTheirs);
                                 }),
                  c.asked);
    }
}
