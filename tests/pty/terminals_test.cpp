// The editor on terminals that differ: one that cannot show a full screen,
// the Linux console's colours, 256 colours, a Latin-1 locale, ALT that comes
// as bit 7 or not at all, a paste of characters the PC set lacks, and a
// shell or command still running when the editor is told to end.
#include <fstream>
#include <iterator>
#include <thread>

#include "editor_run.h"

namespace {

using namespace ptytest;

// The parameters of every SGR sequence in the output.
std::vector<int> SgrParameters(const std::string& output) {
    std::vector<int> values;
    for (size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 2)) {
        size_t end = at + 2;
        while (end < output.size() && ((output[end] >= '0' && output[end] <= '9') || output[end] == ';')) ++end;
        if (end >= output.size() || output[end] != 'm') continue;
        int value = 0;
        for (size_t i = at + 2; i <= end; ++i) {
            if (output[i] == ';' || output[i] == 'm') {
                values.push_back(value);
                value = 0;
            } else {
                value = value * 10 + (output[i] - '0');
            }
        }
    }
    return values;
}

void ExitByKeys(EditorRun& run) {
    run.Send("\x1bx");
    ASSERT_TRUE(run.WaitFor("Exit Tessela (Y or N)?"));
    run.Send("y\r");
    const int status = run.WaitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(status);
}

// Whether a process has ended (gone, or a zombie nobody reaps).
bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

pid_t ReadPid(const std::filesystem::path& file, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        std::ifstream in(file);
        pid_t pid = 0;
        if (in >> pid && pid > 0) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

}  // namespace

TEST(Terminals, ADumbTerminalIsRefusedWithAMessage) {
    Options options;
    options.Term = "dumb";
    EditorRun run(options);
    const int status = run.WaitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Describe(status);
    EXPECT_NE(run.Output().find("tessela: this terminal (TERM=dumb) cannot show a full screen"), std::string::npos)
        << run.Output();
    EXPECT_EQ(run.Output().find('\x1b'), std::string::npos) << "nothing is sent to it";
}

TEST(Terminals, TheLinuxConsoleGetsBrightColorsAsBold) {
    Options options;
    options.Term = "linux";
    options.Answers.clear();  // the console is not asked
    EditorRun run(options);
    ASSERT_TRUE(run.PassTitle()) << testing::PrintToString(run.Output());
    ExitByKeys(run);
    const std::vector<int> parameters = SgrParameters(run.Output());
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), 1), parameters.end()) << "the title's white";
    for (int value : parameters) EXPECT_FALSE((value >= 90 && value <= 97) || (value >= 100 && value <= 107)) << value;
}

TEST(Terminals, TwoFiftySixColorsUseThePalettesNearestEntries) {
    Options options;
    options.Arguments = {"--colors", "256"};
    EditorRun run(options);
    ASSERT_TRUE(run.PassTitle());
    ExitByKeys(run);
    EXPECT_NE(run.Output().find("38;5;231"), std::string::npos) << "the title's bright white";
    EXPECT_EQ(run.Output().find("38;2;"), std::string::npos);
    for (int value : SgrParameters(run.Output())) EXPECT_FALSE(value >= 90 && value <= 107) << value;
}

// ALT-x three ways: as ESC ESC x typed slowly (no ALT at all), and as ø, the
// letter with bit 7 set, with --meta 8bit or TESSELA_META=8bit.
TEST(Terminals, AltWithoutAltAndAsBitSevenReachesTheExit) {
    struct Way {
        const char* Name;
        std::vector<std::string> Arguments;
        std::vector<std::pair<std::string, std::string>> Environment;
        std::vector<std::string> Keys;
    } const ways[] = {
        {"ESC, ESC, x", {}, {}, {"\x1b", "\x1b", "x"}},
        {"--meta 8bit", {"--meta", "8bit"}, {}, {"\xc3\xb8"}},
        {"--meta 8bit before --colors", {"--meta", "8bit", "--colors", "16"}, {}, {"\xc3\xb8"}},
        {"TESSELA_META=8bit", {}, {{"TESSELA_META", "8bit"}}, {"\xc3\xb8"}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        Options options;
        options.Arguments = way.Arguments;
        options.Environment = way.Environment;
        EditorRun run(options);
        ASSERT_TRUE(run.PassTitle());
        for (const std::string& key : way.Keys) {
            run.Send(key);
            run.Settle(120);  // a human's pause: each ESC is the Escape key on its own
        }
        ASSERT_TRUE(run.WaitFor("Exit Tessela (Y or N)?", 3000)) << testing::PrintToString(run.Output());
        run.Send("y\r");
        const int status = run.WaitForEnd();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(status);
    }
    // Without --meta the letter is no command.
    EditorRun run(Options{});
    ASSERT_TRUE(run.PassTitle());
    run.Send("\xc3\xb8");
    EXPECT_FALSE(run.WaitFor("Exit Tessela (Y or N)?", 500));
}

// Inside tmux or GNU screen the user hears of --meta 8bit once: at start when
// xterm is outside, or when a lone letter with bit 7 set arrives.
TEST(Terminals, BehindAMultiplexerTheMetaNoticeComesOnce) {
    const std::string notice = "ALT Keys Arrive As Accented Letters? Start With --meta 8bit";
    struct Way {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Environment;
        bool AtStart;
        size_t Times;
    } const ways[] = {
        {"tmux in an xterm", {{"TMUX", "/tmp/tmux-0/default,1,0"}, {"XTERM_VERSION", "XTerm(379)"}}, true, 1},
        {"GNU screen, a lone è", {{"STY", "1.pts-0.host"}}, false, 1},
        {"no multiplexer, a lone è", {{"XTERM_VERSION", "XTerm(379)"}}, false, 0},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        Options options;
        options.Environment = way.Environment;
        EditorRun run(options);
        ASSERT_TRUE(run.PassTitle());
        run.Settle(200);
        EXPECT_EQ(Count(run.Output(), notice), way.AtStart ? 1u : 0u);
        if (way.AtStart) run.Send(" ");
        run.Settle(150);
        for (int i = 0; i < 2; ++i) {
            run.Send("\xc3\xa8");  // ALT-h from a stock xterm behind it
            run.Settle(150);
            run.Send(" ");
            run.Settle(150);
        }
        EXPECT_EQ(Count(run.Output(), notice), way.Times);
        ExitByKeys(run);
    }
}

TEST(Terminals, BadMetaValuesAreRefused) {
    Options options;
    options.Arguments = {"--meta", "7bit"};
    EditorRun run(options);
    const int status = run.WaitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Describe(status);
    EXPECT_NE(run.Output().find("tessela: --meta takes esc or 8bit"), std::string::npos) << run.Output();
}

// A paste with characters the PC set lacks rings the bell once, not once
// for each of them.
TEST(Terminals, APasteOfCharactersThePcSetLacksRingsOnce) {
    EditorRun run(Options{});
    ASSERT_TRUE(run.PassTitle());
    run.Settle(200);
    const size_t before = Count(run.Output(), "\a");
    run.Send("a\xe2\x82\xac" "b\xe2\x98\x83" "c\xf0\x9f\x98\x80" "d\xe2\x82\xac");  // a € b ☃ c 😀 d €
    ASSERT_TRUE(run.WaitFor("abcd", 3000)) << testing::PrintToString(run.Output());
    run.Settle(200);
    EXPECT_EQ(Count(run.Output(), "\a") - before, 1u);
    run.Send("\xe2\x82\xac");  // another, typed on its own
    run.Settle(300);
    EXPECT_EQ(Count(run.Output(), "\a") - before, 2u);
    ExitByKeys(run);
}

// In a Latin-1 locale nothing the editor sends holds a C1 byte: the lines of
// the title and status line come from the terminal's line-drawing set.
TEST(Terminals, ALatin1LocaleGetsNoC1Byte) {
    const std::filesystem::path locales = std::filesystem::temp_directory_path() /
                                          ("tessela-locales-" + std::to_string(getpid()));
    std::filesystem::create_directories(locales);
    const std::string make = "localedef -i en_US -f ISO-8859-1 " + (locales / "en_US.ISO-8859-1").string() +
                             " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "localedef and the locales package are needed";
    Options options;
    options.Term = "xterm";
    options.Environment = {{"LOCPATH", locales.string()}, {"LANG", "en_US.ISO-8859-1"}};
    EditorRun run(options);
    ASSERT_TRUE(run.PassTitle());
    EXPECT_TRUE(run.WaitFor("This Terminal Cannot Show Every Character", 2000));
    run.Send(" ");  // the notice goes
    run.Settle(200);
    run.Send("caf\xe9");  // é, as a Latin-1 terminal sends it
    EXPECT_TRUE(run.WaitFor("caf\xe9", 2000)) << "typed and shown as Latin-1";
    EXPECT_NE(run.Output().find("\x1b(0"), std::string::npos) << "the status line's lines from the line-drawing set";
    ExitByKeys(run);
    EXPECT_NE(run.Output().find("\x1b[0m\x1b(B\x1b["), std::string::npos) << "the line-drawing set off on the way out";
    for (char c : run.Output())
        ASSERT_FALSE(static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F)
            << testing::PrintToString(run.Output());
    std::filesystem::remove_all(locales);
}

// SIGTERM or SIGHUP while the shell of ALT-Z runs a job, or ALT-T runs a
// command: the child ends too, and the editor dies of the signal.
TEST(Terminals, SignalsThatEndTheEditorEndItsChildToo) {
    for (const int signalNumber : {SIGTERM, SIGHUP}) {
        for (const bool shell : {true, false}) {
            SCOPED_TRACE(std::string(shell ? "ALT-Z" : "ALT-T") + (signalNumber == SIGTERM ? ", SIGTERM" : ", SIGHUP"));
            Options options;
            options.UnderShell = true;  // as from the user's shell: its end hangs up nothing
            EditorRun run(options);
            ASSERT_TRUE(run.PassTitle());
            if (shell) {
                run.Send("\x1bz");
                ASSERT_TRUE(run.WaitFor("to Return to"));
                run.Settle(200);
                run.Send("sh -c 'echo $$ > child.pid; exec sleep 1000'\r");
            } else {
                run.Send("\x1bt");
                ASSERT_TRUE(run.WaitFor("(Y or N)"));
                run.Send("\r");
                ASSERT_TRUE(run.WaitFor("Enter DOS Command Below"));
                run.Send("echo $$ > child.pid; exec sleep 1000\r");
            }
            const pid_t child = ReadPid(run.Directory() / "child.pid", 5000);
            ASSERT_GT(child, 0) << testing::PrintToString(run.Output());
            kill(run.Pid(), signalNumber);
            const int status = run.WaitForEnd();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << Describe(status);
            const auto end = Clock::now() + std::chrono::seconds(3);
            while (!Ended(child) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(Ended(child)) << "the child is still running";
            if (!Ended(child)) kill(child, SIGKILL);
        }
    }
}

// A pasted line of box-drawing and accented characters is drawn as the PC's
// own characters, saved as them, and a name typed with them comes back as
// typed; the one character the PC set lacks rings the bell once.
TEST(Terminals, APastedLineOfBoxAndAccentedCharactersIsDrawnAndSaved) {
    EditorRun run(Options{});
    ASSERT_TRUE(run.PassTitle());
    run.Settle(200);
    const size_t bells = Count(run.Output(), "\a");
    const std::string line = "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 caf\xc3\xa9 \xe2\x96\x91\xe2\x96\x92\xe2\x96\x93 "
                             "\xc3\xb1\xe2\x82\xac\xe2\x98\xba";  // ╔═╗ café ░▒▓ ñ€☺
    run.Send(line);
    const std::string drawn = "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 caf\xc3\xa9 \xe2\x96\x91\xe2\x96\x92\xe2\x96\x93 "
                              "\xc3\xb1\xe2\x98\xba";  // the euro sign is not among them
    ASSERT_TRUE(run.WaitFor(drawn, 3000)) << testing::PrintToString(run.Output());
    run.Settle(200);
    EXPECT_EQ(Count(run.Output(), "\a") - bells, 1u);
    run.Send("\x1bs");
    ASSERT_TRUE(run.WaitFor("Please Enter File Name to Save"));
    run.Send("caf\xc3\xa9.bbs\r");
    ASSERT_TRUE(run.WaitFor(kMainScreen, 3000, 2));
    run.Settle(300);
    std::ifstream saved(run.Directory() / "caf\xc3\xa9.bbs", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << "no file under the typed name";
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), "@0F@\xC9\xCD\xBB caf\x82 \xB0\xB1\xB2 \xA4\x01");
    ExitByKeys(run);
}
