// One tessela run inside its own tmux server: a private socket, an 80x25
// window, keys written into the pane as the bytes a terminal sends, and the
// pane read back with its colours.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// The terminal the program is told it runs in.
struct TerminalMode {
    const char* Name;       // test-name suffix
    const char* Term;       // TERM for the program
    bool TrueColor;        // COLORTERM=truecolor
    bool XtermKeys;         // keys as xterm sends them (SS3 cursor keys) rather than as tmux does
};

// What tmux says about the pane besides its text.
struct PaneState {
    int CursorRow = -1;
    int CursorColumn = -1;
    bool CursorVisible = false;
    bool AlternateScreen = false;
    bool Dead = false;       // the program (and its wrapper shell) has ended
    int DeadStatus = -1;     // the wrapper's exit status once dead
};

class TmuxSession {
public:
    TmuxSession() = default;
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    ~TmuxSession();  // kills the server and removes the work directory

    // Starts the server with the program and its arguments, in the work
    // directory (the program's current directory and HOME). Returns false
    // with `error` set when tmux does not start. Started again, it ends the
    // server of the previous run first; the work directory stays.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, const TerminalMode& mode,
               std::string& error);
    void Stop();

    // The work directory, made on first use.
    const std::string& WorkDirectory();

    // Writes the bytes into the pane in one go, as one burst from a
    // terminal (send-keys -H: tmux passes every byte on as it is, UTF-8
    // included).
    void Send(const std::string& bytes);

    // Set before Start: the window's size, and whether every byte the
    // program writes to the pane is kept (in OutputFile()), from its first.
    int Columns = 80;
    int Rows = 25;
    bool RecordOutput = false;
    std::string OutputFile() { return WorkDirectory() + "/.e2e-output"; }

    // `capture-pane -p -e -N`: the pane's rows with SGR colour sequences.
    std::string Capture();
    PaneState State();
    // `display-message -p FORMAT` for the pane, without its line end.
    std::string Display(const std::string& format);

    // The program's process (the wrapper shell's child), or -1 when it has
    // none; whether a process has children of its own (a command or a shell
    // the program runs); whether the pane's terminal is in canonical (cooked)
    // mode, as a shell has it, rather than the program's raw mode.
    int ProgramPid();
    static bool HasChildren(int pid);
    bool TerminalCanonical();

    // Files the wrapper leaves in the work directory (their names begin with
    // a full stop, so the file picker does not list them).
    std::string ExitStatusFile() { return WorkDirectory() + "/.e2e-status"; }
    std::string TtyBeforeFile() { return WorkDirectory() + "/.e2e-stty-before"; }
    std::string TtyAfterFile() { return WorkDirectory() + "/.e2e-stty-after"; }
    std::string EndedFile() { return WorkDirectory() + "/.e2e-ended"; }

private:
    int Tmux(const std::vector<std::string>& arguments, std::string* output = nullptr);

    std::string socketName;
    std::string socketPath;
    std::string workDirectory;
    bool serverStarted = false;
    int runs = 0;
};

// Runs a program with arguments (no shell) and returns its exit status, with
// its standard output in `output` when given.
int RunProgram(const std::vector<std::string>& argv, std::string* output);

// Where the work directories are made: their paths all have the length of
// this pattern, so a screen that shows one can be compared with a golden
// file in which it reads as the pattern itself.
constexpr const char* kWorkDirectoryPattern = "/tmp/tessela-e2e-XXXXXX";

// The whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace e2e
