// While an ALT-T command runs and says nothing, the editor sleeps until the
// command ends: no wakeups, as when it is idle; and it notices the end at
// once.
#include <fstream>
#include <thread>

#include "editor_run.h"

namespace {

using namespace ptytest;

// Times the process has gone to sleep of its own accord.
long Wakeups(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    return -1;
}

// Runs the command line through ALT-T and waits until it has started.
bool StartCommand(EditorRun& run, const std::string& line) {
    run.Send("\x1bt");
    if (!run.WaitFor("(Y or N)")) return false;
    run.Send("\r");
    if (!run.WaitFor("Enter DOS Command Below")) return false;
    run.Send(line + "\r");
    run.Settle(300);
    return true;
}

}  // namespace

TEST(CommandWait, ASilentCommandCostsTheEditorNoWakeups) {
    EditorRun run(Options{});
    ASSERT_TRUE(run.PassTitle());
    ASSERT_TRUE(StartCommand(run, "sleep 2; echo the-end"));
    const long before = Wakeups(run.Pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const long during = Wakeups(run.Pid()) - before;
    // Polling ten times a second would be ten.
    EXPECT_LE(during, 1) << "wakeups in a second of waiting";
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(run.WaitFor("the-end", 5000));
    ASSERT_TRUE(run.WaitFor(kMainScreen, 5000, 2));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
}

TEST(CommandWait, AStoppedCommandIsContinuedAndItsEndSeen) {
    EditorRun run(Options{});
    ASSERT_TRUE(run.PassTitle());
    // The shell stops itself; the editor, the only one who could, lets it go on.
    ASSERT_TRUE(StartCommand(run, "kill -STOP $$; echo went-on"));
    ASSERT_TRUE(run.WaitFor("went-on", 5000, 1));
    ASSERT_TRUE(run.WaitFor(kMainScreen, 5000, 2));
}
