// A large drawing is saved piece by piece, never whole in memory: the file
// is the drawing however it is put in place (a new file, one replaced, one
// written in place, one named when the nameless file cannot be), with the
// SAUCE record after the text, and a write that fails leaves the old file.
#include <sys/stat.h>
#include <unistd.h>

#include "files_test_support.h"
#include "headless/headless.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/output_file.h"

namespace {

// Pages of a colour and a character for every cell, the same each run:
// about 9 KB of screen file a page.
std::string DenseScreenFile(int pages) {
    std::string text;
    uint32_t seed = 5;
    for (int line = 0; line < pages * 24; ++line) {
        for (int column = 0; column < 80; ++column) {
            seed = seed * 1103515245 + 12345;
            char code[8];
            std::snprintf(code, sizeof code, "@%02X@", (seed >> 16) & 0x7F);
            text += code;
            text += static_cast<char>('A' + (seed >> 24) % 26);
        }
        text += "\r\n";
    }
    return text;
}

std::vector<ScreenImage> PagesNow() {
    std::vector<ScreenImage> pages;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) {
        ScreenImage image = *page->Buffer;
        if (page == Editor.CurrentPage) image = platform::DisplayMemory;
        pages.push_back(image);
    }
    return pages;
}

bool SameRows(const std::vector<ScreenImage>& a, const std::vector<ScreenImage>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].Cells[0][0], &b[i].Cells[0][0], 24 * 80 * sizeof(Cell)) != 0) return false;
    return true;
}

}  // namespace

using SavePiecesTest = FilesTest;

TEST_F(SavePiecesTest, ALargeDrawingIsWrittenPieceByPiece) {
    const std::string text = DenseScreenFile(300);  // about 2.7 MB: three pieces
    const std::string sauce = std::string(1, '\x1A') + "SAUCE00" + std::string(121, ' ');
    struct Case {
        const char* what;
        bool withSauce;
        bool linked;     // another name for the file: written in place
        bool noProc;     // the nameless new file cannot be named
    } cases[] = {
        {"replaced", false, false, false},
        {"with its SAUCE record", true, false, false},
        {"written in place", false, true, false},
        {"named instead of nameless", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Entries()) std::filesystem::remove(name);
        WriteFile("big.bbs", c.withSauce ? text + sauce : text);
        if (c.linked) {
            ASSERT_EQ(link("big.bbs", "other.bbs"), 0);
        }
        RunKeys({}, {"big.bbs"});
        ASSERT_EQ(Editor.PageCount, 300);
        const std::vector<ScreenImage> drawn = PagesNow();

        // The largest block had from ALT-S on (the load before it holds the file).
        size_t largest = 0;
        bool saving = false;
        headless::ScriptedKeyHook = [&saving](KeyCode key) {
            if (key == Key::AltS) saving = true;
            return false;
        };
        int writes = 0;
        platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
            if (step == platform::FileStep::Write) ++writes;
            return c.noProc && step == platform::FileStep::LinkNameless ? ENOENT : 0;
        };
        RunKeysFailingAllocations(
            [&](size_t bytes) {
                if (saving) largest = std::max(largest, bytes);
                return false;
            },
            Script(Key::AltS, Key::Enter, "y", Key::Enter), {"big.bbs"});
        platform::FileFailureHook = nullptr;
        platform::AllocationFailureHook = nullptr;
        headless::ScriptedKeyHook = nullptr;
        const std::string saved = ReadFile("big.bbs");
        // Written in place, the old bytes are kept to put back should a write
        // fail: the one block as large as the file.
        if (c.linked) EXPECT_LE(largest, text.size() + 1);
        else EXPECT_LT(largest, size_t{2} << 20) << "the file was built whole";
        // Every piece but the last is a whole one (twice over without /proc).
        const int pieces = static_cast<int>((saved.size() + platform::kOutputPieceBytes - 1) / platform::kOutputPieceBytes);
        EXPECT_GE(pieces, 3);
        EXPECT_EQ(writes, c.noProc ? 2 * pieces : pieces);
        EXPECT_EQ(saved.size() >= sauce.size() && saved.compare(saved.size() - 128, 7, "SAUCE00") == 0, c.withSauce);
        RunKeys({}, {"big.bbs"});
        EXPECT_TRUE(SameRows(drawn, PagesNow())) << "the file holds the drawing";
        if (c.linked) {
            EXPECT_EQ(ReadFile("other.bbs"), saved);
        }
    }
}

TEST_F(SavePiecesTest, AWriteThatFailsInALaterPieceLeavesTheOldFile) {
    const std::string text = DenseScreenFile(300);
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "written in place" : "replaced");
        for (const std::string& name : Entries()) std::filesystem::remove(name);
        WriteFile("big.bbs", text);
        WriteFile("old.bbs", "@1E@old\r\n");
        if (linked) {
            ASSERT_EQ(link("old.bbs", "other.bbs"), 0);
        }
        int writes = 0;
        platform::FileFailureHook = [&](platform::FileStep step, const std::string&) {
            return step == platform::FileStep::Write && ++writes == 3 ? ENOSPC : 0;
        };
        RunKeys(Script(Key::AltS, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace,
                       Key::Backspace, Key::Backspace, "old.bbs", Key::Enter, "y", Key::Enter),
                {"big.bbs"});
        platform::FileFailureHook = nullptr;
        EXPECT_EQ(writes, 3);
        EXPECT_EQ(ReadFile("old.bbs"), "@1E@old\r\n");
    }
}
