// A paste over the pseudo-terminal: 2000 characters written in one go, as a
// terminal passes a paste on, are drawn in a few writes of the editor, not one
// a key, and the screen shows every one of them afterwards.
#include <fstream>

#include "editor_run.h"

namespace {

using namespace ptytest;

using pty::WriteCalls;

}  // namespace

TEST(Paste, TwoThousandCharactersAreDrawnInAFewWrites) {
    EditorRun run(Options{});
    ASSERT_TRUE(run.PassTitle());
    run.Settle(200);
    // Rows 0-23 of x and y, then 80 more characters over row 0 (the cursor
    // wraps from the last cell): the last line of the paste ends in a marker.
    std::string paste;
    for (int row = 0; row < 24; ++row) paste += std::string(80, row % 2 == 0 ? 'x' : 'y');
    const std::string lastLine = std::string(65, 'z') + "PASTE-ENDS-HERE";
    paste += lastLine;
    ASSERT_EQ(paste.size(), 2000u);
    const long before = WriteCalls(run.Pid());
    ASSERT_GE(before, 0) << "/proc/PID/io is not readable";
    run.Send(paste);
    // The last line comes out as one run of text when it is drawn after the
    // paste's last key.
    const bool lastLineWhole = run.WaitFor("PASTE-ENDS-HERE", 5000);
    run.Settle(300);
    const long writes = WriteCalls(run.Pid()) - before;
    EXPECT_GE(writes, 1);
    EXPECT_LE(writes, 10);
    EXPECT_TRUE(lastLineWhole);
    // Every row was drawn: the 23 rows of x and y below row 0 came out whole
    // (row 0 holds the last line).
    EXPECT_GE(Count(run.Output(), std::string(80, 'x')), 11u);
    EXPECT_GE(Count(run.Output(), std::string(80, 'y')), 12u);
}
