// ALT-X: a question on row 23; y or Y ends the program with status 0 from the
// start-up directory, anything else returns to the drawing as it was.
#include <filesystem>
#include <string>
#include <vector>

#include "unit/dos/dos_test_support.h"

using namespace editing;

namespace {

class ExitCommandTest : public DosTest {};

TEST_F(ExitCommandTest, TheQuestion) {
    const headless::RunResult result = RunKeys(Then(Drawing(), Script(Key::AltX)));
    EXPECT_FALSE(result.Exited);
    EXPECT_EQ(RowText(23), std::string("Exit Tessela (Y or N)? ") + std::string(57, ' '));
    EXPECT_EQ(AttrAt(23, 0), 15);
    EXPECT_EQ(AttrAt(23, 79), 0x0F);
    EXPECT_EQ(platform::HardwareCursor.Row, 23);
    EXPECT_EQ(platform::HardwareCursor.Column, 23);
    EXPECT_EQ(headless::BellCount(), 0);
}

TEST_F(ExitCommandTest, AnythingButYesReturnsUnchanged) {
    RunKeys(Drawing());
    const ScreenImage before = Snapshot();
    for (const std::vector<KeyCode>& answer :
         {Script("n", Key::Enter), Script("N", Key::Enter), Script(Key::Enter), Script(Key::Esc),
          Script("x", Key::Enter), Script("y", Key::Esc)}) {
        const headless::RunResult result = RunKeys(Then(Drawing(), Then(Script(Key::AltX), answer)));
        EXPECT_FALSE(result.Exited);
        ExpectDrawingBack(before);
    }
}

TEST_F(ExitCommandTest, YesLeavesFromTheStartDirectoryWithStatusZero) {
    std::filesystem::create_directory("elsewhere");
    for (const char* yes : {"y", "Y"}) {
        std::filesystem::current_path(Directory());
        const headless::RunResult result =
            RunKeys(Then(Drawing(), Script(Key::Ins, Key::AltO, "elsewhere", Key::Enter, Key::AltX, yes, Key::Enter, "more")));
        EXPECT_TRUE(result.Exited) << yes;
        EXPECT_EQ(result.Status, 0) << yes;
        EXPECT_EQ(headless::KeysLeft(), 4u) << yes;
        EXPECT_EQ(std::filesystem::current_path(), Directory()) << yes;
        // A cleared grey-on-black screen and the normal cursor at the top left.
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                ASSERT_EQ(CharAt(row, column), ' ') << row << "," << column;
                ASSERT_EQ(AttrAt(row, column), 7) << row << "," << column;
            }
        EXPECT_EQ(platform::HardwareCursor.Row, 0);
        EXPECT_EQ(platform::HardwareCursor.Column, 0);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
        EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
    }
}

}  // namespace
