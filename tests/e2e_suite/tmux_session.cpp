#include "tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace e2e {
namespace {

// tmux itself runs in a UTF-8 locale (with -u) so that it keeps the glyphs,
// and never as a client of a tmux the tests happen to be started from.
std::vector<std::string> TmuxEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("TMUX", 0) == 0 || text.rfind("LANG=", 0) == 0 || text.rfind("LC_", 0) == 0) continue;
        environment.push_back(text);
    }
    environment.push_back("LANG=C.UTF-8");
    environment.push_back("LC_ALL=C.UTF-8");
    return environment;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Hex(unsigned char byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02x", byte);
    return text;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    static const std::vector<std::string> environmentText = TmuxEnvironment();
    std::vector<char*> environment;
    for (const std::string& entry : environmentText) environment.push_back(const_cast<char*>(entry.c_str()));
    environment.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0) text.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR) break;
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (output != nullptr) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return static_cast<bool>(file);
}

TmuxSession::~TmuxSession() {
    Stop();
    if (!workDirectory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(workDirectory, ignored);
    }
}

int TmuxSession::Tmux(const std::vector<std::string>& arguments, std::string* output) {
    std::vector<std::string> argv = {"tmux", "-u", "-L", socketName};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProgram(argv, output);
}

void TmuxSession::Stop() {
    if (serverStarted) Tmux({"kill-server"});
    // tmux leaves its socket file behind.
    if (!socketPath.empty()) unlink(socketPath.c_str());
    serverStarted = false;
    socketPath.clear();
}

const std::string& TmuxSession::WorkDirectory() {
    if (workDirectory.empty()) {
        std::string pattern = kWorkDirectoryPattern;
        if (mkdtemp(pattern.data()) != nullptr) workDirectory = pattern;
    }
    return workDirectory;
}

bool TmuxSession::Start(const std::string& program, const std::vector<std::string>& arguments,
                        const TerminalMode& mode, std::string& error) {
    Stop();
    if (WorkDirectory().empty()) {
        error = "cannot make a work directory";
        return false;
    }
    // A socket of its own for every run of every test.
    socketName = "tessela-e2e-" + std::to_string(getpid()) + "-" +
                 std::filesystem::path(workDirectory).filename().string() + "-" + std::to_string(++runs);

    // The pane runs a small shell: it notes the terminal's modes, starts the
    // program in a clean environment, then notes its exit status and the
    // modes it left behind. The screen keeps what the shell printed, so a
    // test can see that the main screen came back.
    std::string command = "env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=" + ShellQuote(workDirectory) +
                          " SHELL=/bin/sh " + ShellQuote("PS1=shell> ") + " LANG=C.UTF-8 TERM=" + mode.Term +
                          (mode.TrueColor ? " COLORTERM=truecolor " : " ");
    command += ShellQuote(program);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += ShellQuote(argument);
    }
    // A recorded run waits until the recording has begun.
    const std::string wrapper =
        "cd " + ShellQuote(workDirectory) + " || exit 1\n" +
        (RecordOutput ? "while [ ! -e .e2e-go ]; do sleep 0.01; done\n" : "") +
        "stty -g > .e2e-stty-before\n"
        "printf 'e2e shell ready\\n'\n" +
        command + "\n"
        "echo $? > .e2e-status\n"
        "stty -g > .e2e-stty-after\n"
        "printf 'e2e shell done\\n'\n"
        // The pane stays alive (a dead one gets tmux's own notice on its
        // screen), and a file tells that the program has ended.
        "touch .e2e-ended\n"
        "exec sleep 3600\n";
    // What an earlier run in the same work directory left is not this run's.
    for (const std::string& file : {ExitStatusFile(), TtyBeforeFile(), TtyAfterFile(), EndedFile()})
        std::filesystem::remove(file);
    // Nor are the recovery files of an earlier run that was cut off.
    std::filesystem::remove_all(workDirectory + "/.local/state");
    const std::string wrapperPath = workDirectory + "/.e2e-run.sh";
    // No status bar (the pane is the whole 80x25 window), the pane kept
    // after the program ends so that its last screen can be read, and a
    // server that ends itself should the test be killed before it can.
    const std::string configuration =
        "set -g status off\n"
        "set -g remain-on-exit on\n"
        "set -g history-limit 0\n"
        "set -sg escape-time 0\n"
        "run-shell -b 'sleep 300; tmux -L " + socketName + " kill-server'\n";
    const std::string configurationPath = workDirectory + "/.e2e-tmux.conf";
    if (!WriteWholeFile(wrapperPath, wrapper) || !WriteWholeFile(configurationPath, configuration)) {
        error = "cannot write the wrapper files";
        return false;
    }
    std::string output;
    const int status = Tmux({"-f", configurationPath, "new-session", "-d", "-x", std::to_string(Columns), "-y",
                             std::to_string(Rows), "-s", "e2e", "-c", workDirectory, "/bin/sh " + wrapperPath},
                            &output);
    if (status != 0) {
        error = "tmux new-session failed (" + std::to_string(status) + "): " + output;
        return false;
    }
    serverStarted = true;
    if (Tmux({"display-message", "-p", "#{socket_path}"}, &socketPath) != 0) socketPath.clear();
    while (!socketPath.empty() && socketPath.back() == '\n') socketPath.pop_back();
    if (RecordOutput) {
        std::filesystem::remove(OutputFile());
        if (Tmux({"pipe-pane", "-t", "e2e", "cat >> " + ShellQuote(OutputFile())}) != 0 ||
            !WriteWholeFile(workDirectory + "/.e2e-go", "")) {
            error = "cannot record the pane's output";
            return false;
        }
    }
    return true;
}

void TmuxSession::Send(const std::string& bytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", "e2e", "-H"};
    for (unsigned char byte : bytes) arguments.push_back(Hex(byte));
    Tmux(arguments);
}

std::string TmuxSession::Capture() {
    std::string output;
    Tmux({"capture-pane", "-t", "e2e", "-p", "-e", "-N"}, &output);
    return output;
}

int TmuxSession::ProgramPid() {
    std::string children;
    const std::string wrapper = Display("#{pane_pid}");
    if (wrapper.empty() || RunProgram({"pgrep", "-P", wrapper}, &children) != 0) return -1;
    return std::atoi(children.c_str());  // the first child: the wrapper runs one at a time
}

bool TmuxSession::HasChildren(int pid) {
    std::string children;
    return pid > 0 && RunProgram({"pgrep", "-P", std::to_string(pid)}, &children) == 0;
}

bool TmuxSession::TerminalCanonical() {
    std::string modes;
    const std::string tty = Display("#{pane_tty}");
    if (tty.empty() || RunProgram({"stty", "-a", "-F", tty}, &modes) != 0) return false;
    return modes.find(" icanon") != std::string::npos;  // "-icanon" when raw
}

std::string TmuxSession::Display(const std::string& format) {
    std::string output;
    Tmux({"display-message", "-t", "e2e", "-p", format}, &output);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

PaneState TmuxSession::State() {
    std::string output;
    Tmux({"display-message", "-t", "e2e", "-p",
          "#{cursor_y} #{cursor_x} #{cursor_flag} #{alternate_on} #{pane_dead} #{?pane_dead_status,#{pane_dead_status},-1}"},
         &output);
    PaneState state;
    int visible = 0, alternate = 0, dead = 0;
    if (std::sscanf(output.c_str(), "%d %d %d %d %d %d", &state.CursorRow, &state.CursorColumn, &visible, &alternate,
                    &dead, &state.DeadStatus) >= 5) {
        state.CursorVisible = visible != 0;
        state.AlternateScreen = alternate != 0;
        state.Dead = dead != 0;
    }
    return state;
}

}  // namespace e2e
