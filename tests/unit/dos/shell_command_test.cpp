// ALT-Z: the user's shell (SHELL) with the line that says how to come back;
// afterwards the drawing, the cursor and the colours are as they were.
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "unit/dos/dos_test_support.h"

using namespace editing;

namespace {

std::string ReadText(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShellCommandTest : public DosTest {};

TEST_F(ShellCommandTest, TheShellRunsAndTheDrawingComesBack) {
    // The shell notes how it was started and what it could see, and sends an
    // interrupt to the editor, which ignores it while it waits.
    WriteFile("shell",
              "#!/bin/sh\n"
              "echo \"$0 $#\" > started\n"
              "pwd >> started\n"
              "kill -INT $PPID\n",
              true);
    setenv("SHELL", (Directory() / "shell").c_str(), 1);
    std::filesystem::create_directory("sub");
    RunKeys(Drawing());
    const ScreenImage before = Snapshot();
    struct sigaction handlerBefore {};
    sigaction(SIGINT, nullptr, &handlerBefore);

    const headless::RunResult result = RunKeys(Then(Drawing(), Script(Key::AltO, "sub", Key::Enter, Key::AltZ)));
    EXPECT_FALSE(result.Exited);
    EXPECT_EQ(headless::StandardOutput(), "Type \"exit\" to Return to Tessela v1.00\n");
    EXPECT_EQ(headless::SuspendCount(), 1);
    EXPECT_EQ(ReadText("started"), (Directory() / "shell").string() + " 0\n" + (Directory() / "sub").string() + "\n");
    ExpectDrawingBack(before);
    struct sigaction handlerAfter {};
    sigaction(SIGINT, nullptr, &handlerAfter);
    EXPECT_EQ(handlerAfter.sa_handler, handlerBefore.sa_handler);
}

TEST_F(ShellCommandTest, TheShellHasTheDefaultSignals) {
    // An interrupt ends the shell although the editor ignores them.
    WriteFile("shell",
              "#!/bin/sh\n"
              "echo started > started\n"
              "kill -INT $$\n"
              "echo survived > survived\n",
              true);
    setenv("SHELL", (Directory() / "shell").c_str(), 1);
    RunKeys(Script(Key::AltZ));
    EXPECT_TRUE(Exists("started"));
    EXPECT_FALSE(Exists("survived"));
}

}  // namespace
