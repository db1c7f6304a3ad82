// The guard that keeps the prompt rows: what it kept comes back, and only
// that; each guard has rows of its own, so one inside another is safe.
#include "prompts/prompt_rows.h"

#include <string>

#include "screen/video.h"
#include "unit/editing_support.h"

using namespace editing;

namespace {

// Writes over rows 22-24 as a prompt might, one row above the kept ones too.
void CoverRows(char character) {
    const std::string text(80, character);
    for (int row = 22; row <= 24; ++row) PutText(row, 0, 0x4E, text.c_str());
}

void StartOverPattern() {
    StartEditor();
    FillPattern();
    DrawStatusLine();
}

TEST(KeptPromptRows, PutsBackTheRowsItKeptAndNoOthers) {
    for (const int lastRow : {24, 23}) {
        SCOPED_TRACE(lastRow == 24 ? "rows 23-24" : "row 23 alone");
        StartOverPattern();
        const ScreenImage before = Snapshot();
        {
            const KeptPromptRows rows(lastRow);
            CoverRows('#');
        }
        EXPECT_EQ(FirstDifference(before, 23, lastRow), "");
        EXPECT_EQ(RowText(22), std::string(80, '#'));  // never kept
        if (lastRow == 23) {
            EXPECT_EQ(RowText(24), std::string(80, '#'));
        }
    }
}

TEST(KeptPromptRows, OneInsideAnotherPutsBackWhatEachFound) {
    StartOverPattern();
    const ScreenImage before = Snapshot();
    {
        const KeptPromptRows outer;
        CoverRows('#');
        {
            const KeptPromptRows inner(23);
            CoverRows('*');
        }
        EXPECT_EQ(RowText(23), std::string(80, '#'));  // the outer prompt's row, not the drawing's
        EXPECT_EQ(RowText(24), std::string(80, '*'));
    }
    EXPECT_EQ(FirstDifference(before, 23, 24), "");
}

// The test backend ends a script by an exception: the rows stay as the
// prompt left them, for the test to read.
TEST(KeptPromptRows, LeavesTheRowsAsLeftWhileAnExceptionPasses) {
    StartOverPattern();
    try {
        const KeptPromptRows rows;
        CoverRows('#');
        throw headless::ScriptEnded{};
    } catch (const headless::ScriptEnded&) {
    }
    EXPECT_EQ(RowText(23), std::string(80, '#'));
    EXPECT_EQ(RowText(24), std::string(80, '#'));
}

}  // namespace
