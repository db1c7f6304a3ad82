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
    bool TrueColour;        // COLORTERM=truecolor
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

    // Makes the work directory (the program's current directory and HOME)
    // and starts the server with the program and its arguments. Returns
    // false with `error` set when tmux does not start.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, const TerminalMode& mode,
               std::string& error);

    // Writes the bytes into the pane in one go, as one burst from a
    // terminal. Only ASCII bytes (the keys of a PC keyboard as a terminal
    // sends them).
    void Send(const std::string& bytes);

    // `capture-pane -p -e -N`: the pane's rows with SGR colour sequences.
    std::string Capture();
    PaneState State();

    const std::string& WorkDirectory() const { return workDirectory; }
    // Files the wrapper leaves in the work directory.
    std::string ExitStatusFile() const { return workDirectory + "/.e2e-status"; }
    std::string TtyBeforeFile() const { return workDirectory + "/.e2e-stty-before"; }
    std::string TtyAfterFile() const { return workDirectory + "/.e2e-stty-after"; }

private:
    int Tmux(const std::vector<std::string>& arguments, std::string* output = nullptr);

    std::string socketName;
    std::string workDirectory;
    bool serverStarted = false;
};

// Runs a program with arguments (no shell) and returns its exit status, with
// its standard output in `output` when given.
int RunProgram(const std::vector<std::string>& argv, std::string* output);

// The whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace e2e
