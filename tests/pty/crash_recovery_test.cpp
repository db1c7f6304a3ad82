// The editor cut off at random moments, on a pseudo-terminal: killed with
// SIGKILL, SIGHUP or SIGTERM while it types, pastes, moves a block and
// changes pages. After each kill `tessela --recover FILE` and a save give
// the drawing the last complete screen update showed before the kill, or a
// later one, byte for byte, every page.
//
// What each state of the drawing saves as is learnt from one run that is
// not cut off: it saves the drawing under a name of its own after every step
// of the script (a save leaves the drawing, the cursor and the history as
// they were).
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "editor_run.h"

namespace {

using namespace ptytest;

// The keys as a terminal sends them.
constexpr char kAlt[] = "\x1b";
const std::string kDown = "\x1b[B", kRight = "\x1b[C", kCtrlPgUp = "\x1b[5;5~", kCtrlPgDn = "\x1b[6;5~";

// A step of the script: keys that bring the main loop back to its next key.
// Typed text is a step a character (each may be the last the editor took
// before it was cut off), sent in one write as a paste is.
struct Step {
    std::string Keys;
    bool Typed = false;  // each character a state of its own
};

std::vector<Step> Script() {
    const std::string mark = std::string(kAlt) + "b" + " " + kDown + kDown + kRight + kRight + kRight + " ";
    return {
        {"Hello, world", true},
        {"\r"},
        {std::string(kAlt) + "ea"},                      // a page added, shown
        {"second page", true},
        {mark + "fx"},                                   // a block filled with x
        {std::string(kAlt) + "b" + " " + kDown + kRight + " m" + kDown + kDown + kRight + "\r"},  // moved
        {kCtrlPgUp},
        {"\x1a"},                                        // Ctrl-Z: the last change of page 1 undone
        {"\x19"},                                        // Ctrl-Y: done again
        {std::string(kAlt) + "ea"},
        {"third", true},
        {kCtrlPgDn},
        {std::string(kAlt) + "ed"},                      // the last page deleted
        {"The quick brown fox jumps over the lazy dog", true},
    };
}

// Every state's keys, one after another: state 0 is the file as loaded.
std::vector<std::string> StateKeys() {
    std::vector<std::string> states;
    for (const Step& step : Script()) {
        if (!step.Typed) {
            states.push_back(step.Keys);
            continue;
        }
        for (char c : step.Keys) states.push_back(std::string(1, c));
    }
    return states;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

const std::string kStart = "@1E@The drawing as saved\r\n@0A@second line\r\n";

class CrashRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("tessela-crash-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "state");
        file_ = folder_ / "art.bbs";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    Options EditorOptions(std::vector<std::string> arguments) const {
        Options options;
        options.Arguments = std::move(arguments);
        options.Environment = {{"XDG_STATE_HOME", (folder_ / "state").string()}};
        return options;
    }

    // Waits until a step's screen update has come (nothing more for a while).
    static void Drawn(EditorRun& run) { run.Settle(60); }

    // What each state saves as: one run that saves after every state.
    std::vector<std::string> SavedStates() {
        WriteAll(file_, kStart);
        const std::vector<std::string> keys = StateKeys();
        EditorRun run(EditorOptions({file_.string()}));
        EXPECT_TRUE(run.PassTitle());
        std::vector<std::string> saved;
        for (size_t state = 0; state <= keys.size(); ++state) {
            if (state > 0) run.Send(keys[state - 1]);
            Drawn(run);
            const std::filesystem::path name = folder_ / ("state" + std::to_string(state) + ".bbs");
            // A typed name replaces the proposed one; the drawing is left as it was.
            run.Send(std::string(kAlt) + "s" + name.string() + "\r");
            for (int wait = 0; wait < 200 && !std::filesystem::exists(name); ++wait) run.Settle(10);
            Drawn(run);
            saved.push_back(ReadAll(name));
        }
        run.Send(std::string(kAlt) + "xy\r");
        run.WaitForEnd();
        return saved;
    }

    // The drawing as `tessela --recover` brings it back, saved over the
    // file; none when it says there is nothing to recover (the file is then
    // as it was).
    std::optional<std::string> Recovered() {
        EditorRun run(EditorOptions({"--recover", file_.string()}));
        if (!run.WaitFor(kTitle, 3000)) {
            EXPECT_EQ(run.WaitForEnd(), 256) << "--recover neither started nor said there was nothing";
            EXPECT_NE(run.Output().find("no recovery file"), std::string::npos);
            EXPECT_EQ(ReadAll(file_), kStart);
            return std::nullopt;
        }
        EXPECT_TRUE(run.PassTitle());
        Drawn(run);
        const auto before = std::filesystem::last_write_time(file_);
        run.Send(std::string(kAlt) + "s\r");
        EXPECT_TRUE(run.WaitFor("OverWrite"));
        run.Send("y\r");
        for (int wait = 0; wait < 300 && std::filesystem::last_write_time(file_) == before; ++wait) run.Settle(10);
        Drawn(run);
        run.Send(std::string(kAlt) + "xy\r");
        EXPECT_EQ(run.WaitForEnd(), 0);
        return ReadAll(file_);
    }

    std::filesystem::path folder_;
    std::filesystem::path file_;
};

}  // namespace

TEST_F(CrashRecovery, EveryKillLeavesWhatTheScreenLastShowed) {
    const std::vector<std::string> saved = SavedStates();
    const std::vector<std::string> keys = StateKeys();
    ASSERT_EQ(saved.size(), keys.size() + 1);
    std::mt19937 random(20261225);
    int trial = 0;
    for (int signalNumber : {SIGKILL, SIGHUP, SIGTERM}) {
        for (int round = 0; round < 8; ++round, ++trial) {
            // Up to `shown` the screen was seen drawn; then a few more keys
            // went in one write, and the kill came at once or a moment later.
            const size_t shown = std::uniform_int_distribution<size_t>(0, keys.size() - 1)(random);
            const size_t sent = std::min(keys.size(), shown + std::uniform_int_distribution<size_t>(0, 6)(random));
            const int delayMs = std::uniform_int_distribution<int>(0, 3)(random) * 3;
            SCOPED_TRACE("trial " + std::to_string(trial) + ": signal " + std::to_string(signalNumber) + ", shown " +
                         std::to_string(shown) + ", sent " + std::to_string(sent) + ", delay " + std::to_string(delayMs));
            std::filesystem::remove_all(folder_ / "state");
            std::filesystem::create_directories(folder_ / "state");
            WriteAll(file_, kStart);
            {
                EditorRun run(EditorOptions({file_.string()}));
                ASSERT_TRUE(run.PassTitle());
                for (size_t state = 0; state < shown; ++state) {
                    run.Send(keys[state]);
                    if (state + 1 == shown || std::uniform_int_distribution<int>(0, 3)(random) == 0) Drawn(run);
                }
                Drawn(run);
                std::string more;
                for (size_t state = shown; state < sent; ++state) more += keys[state];
                if (!more.empty()) run.Send(more);
                if (delayMs > 0) run.Settle(delayMs);
                kill(run.Pid(), signalNumber);
                const int status = run.WaitForEnd();
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
            }
            // A handled signal leaves no new recovery file that was not yet
            // in place (only SIGKILL can).
            if (signalNumber != SIGKILL) {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_ / "state"))
                    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
            }
            const std::optional<std::string> recovered = Recovered();
            // Nothing to recover: no change had reached the file, which only
            // the drawing as loaded allows.
            bool found = !recovered && shown == 0;
            for (size_t state = shown; recovered && state <= sent && !found; ++state) found = *recovered == saved[state];
            EXPECT_TRUE(found) << "the recovered drawing is none of states " << shown << " to " << sent;
        }
    }
}
