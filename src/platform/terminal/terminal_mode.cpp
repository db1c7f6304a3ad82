// The terminal's modes and the signals that concern them. Sequences sent here:
//
//   ESC [ ? 1049 h   on entry: save the cursor, switch to the alternate screen
//   ESC [ ? 1036 s   on entry: keep xterm's "Meta sends ESC" setting,
//   ESC [ ? 1036 h   and set it, so that ALT and a key arrives as ESC and the
//                    key in a stock xterm too (others ignore the mode)
//   ESC [ ? 1000 ; 1002 ; 1003 ; 1006 s
//                    on entry, unless the user refused the mouse: keep the
//   ESC [ ? 1002 h   mouse modes the user had, then report presses,
//   ESC [ ? 1006 h   releases and drags, in the SGR form
//   ESC ] 4 ; ...    on entry, only in the opt-in VGA palette mode: the
//                    terminal's 16 palette entries set to the VGA colours
//                    (platform/palette_sequence.cpp)
//   ESC [ 22 ; 0 t   on entry, where the terminal takes a window title (not on
//                    the Linux console or a VT-series terminal): the user's
//                    title kept on the terminal's title stack
//   ESC ] 2 ; T ESC \ (string terminator)
//                    the window title T ("* NAME - Tessela" while the drawing
//                    has unsaved changes, "NAME - Tessela" otherwise), when it
//                    changes and again after every entry; its control bytes
//                    sent as ?
//   ESC [ 0 m        on the way out: colours and attributes reset
//   rmacs            on the way out, in an 8-bit terminal with a line-drawing
//                    set: that set off (terminfo's rmacs, ESC ( B in xterm)
//   ESC [ n SP q     on the way out: the cursor style the terminal said it had
//                    at start-up (CursorStyleSequence), or 0, the terminal's
//                    own default, when it did not say
//   ESC [ ? 25 h     on the way out: the cursor visible
//   ESC ] 104 ESC \  on the way out, in the VGA palette mode: the palette back
//                    to the terminal's defaults
//   ESC [ ? 1006 l   on the way out, when the mouse was taken: the reports
//   ESC [ ? 1002 l   off again (also around a command, PauseMouseReports),
//   ESC [ ? 1000 ; 1002 ; 1003 ; 1006 r
//                    and the user's mouse modes as they were
//   ESC [ ? 1036 r   on the way out: "Meta sends ESC" as it was
//   ESC [ 23 ; 0 t   on the way out, where the title was kept: the user's
//                    title back from the stack
//   ESC [ H ESC [ 2 J
//                    on the way out: the screen cleared, the cursor at the
//                    top left (where there is no alternate screen, as in GNU
//                    screen's default and on the Linux console, the drawing
//                    would stay; elsewhere this clears the alternate screen)
//   ESC [ ? 1049 l   on the way out: back to the main screen and its cursor
//
// The modes switched on are one table (kModeTable), entered in its order and
// left in the reverse order, on every way in and out alike. A palette the
// editor set cannot be put back after SIGKILL, which is why that mode is
// never the default.
//
// Raw mode: no echo, no line editing, no signals from keys (Ctrl-C, Ctrl-Z and
// Ctrl-\ arrive as the keys 3, 26 and 28, as on the PC), no flow control, no
// translation of input or output, reads of one byte or more.
//
// The terminal is put back on every way out: the normal exit and the exit with
// status 1 (ExitProcess, and exit() from anywhere through atexit); every
// signal whose default action ends the program (SIGTERM, SIGHUP, SIGQUIT,
// SIGINT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
// SIGPWR, SIGSTKFLT, the real-time signals, and the fatal ones: SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ), which
// then takes its default action so that the program dies of the same signal;
// the new file of a save in progress is removed first. SIGTERM and SIGHUP are
// first passed on to a running shell or command (platform/child_signals.h).
// SIGTSTP puts the terminal back before the program stops; SIGCONT takes it
// again. Handing the terminal to a child process (the shell, a command) leaves
// and later enters the same way.
#include "platform/terminal/terminal_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kept_file.h"
#include "platform/child_signals.h"
#include "platform/output_file.h"
#include "platform/palette_sequence.h"
#include "platform/terminal_reports.h"

namespace platform::terminal {
namespace {

// The mouse reports: on (1) unless the user refused the mouse.
volatile sig_atomic_t mouseWanted = 1;
constexpr char kMouseOn[] = "\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l";
// The mouse modes a user may have had on, kept on entry and put back on the
// way out (after the editor's are off, for terminals that cannot put back).
constexpr char kMouseKept[] = "\x1b[?1000;1002;1003;1006s\x1b[?1002h\x1b[?1006h";
constexpr char kMouseBack[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000;1002;1003;1006r";

// The VGA palette mode: on (1) when the user chose it, and its bytes.
volatile sig_atomic_t vgaPaletteOn = 0;
char vgaPaletteBytes[512] = "";

// The window title: on (1) where the terminal takes one, and the editor's
// title, sent as ESC ] 2 ; title ESC \ (empty: none yet).
volatile sig_atomic_t titleWanted = 0;
char titleBytes[600] = "";

void SendTitle() {
    if (titleWanted == 0 || titleBytes[0] == '\0') return;
    WriteAll(titleBytes, std::strlen(titleBytes));
}

// A mode the editor switches on while it has the terminal: the bytes that
// enter it and the bytes that leave it; `When`, if given, must be set for the
// mode to be used.
struct TerminalModeSwitch {
    const char* Enter;
    const char* Leave;
    const volatile sig_atomic_t* When;
};
constexpr TerminalModeSwitch kModeTable[] = {
    {"\x1b[22;0t", "\x1b[23;0t", &titleWanted},             // the user's window title kept
    {"\x1b[?1049h", "\x1b[H\x1b[2J\x1b[?1049l", nullptr},  // the alternate screen, cleared on leaving
    {"\x1b[?1036s\x1b[?1036h", "\x1b[?1036r", nullptr},    // "Meta sends ESC", kept and put back
    {kMouseKept, kMouseBack, &mouseWanted},                  // mouse reports, SGR form; the user's kept
    {vgaPaletteBytes, kPaletteResetSequence, &vgaPaletteOn},  // the VGA palette
};

bool ModeUsed(const TerminalModeSwitch& mode) { return mode.When == nullptr || *mode.When != 0; }

// Put back on the way out, before the modes are left.
constexpr char kResetColors[] = "\x1b[0m";
constexpr char kShowCursor[] = "\x1b[?25h";

// An 8-bit terminal's line-drawing set off (rmacs), or "".
char lineDrawingOff[32] = "";

// The user's cursor style as the terminal reported it; -1 unknown.
volatile sig_atomic_t userCursorStyle = -1;

termios savedMode;                    // the terminal's modes before the program took it
volatile sig_atomic_t haveSavedMode = 0;
volatile sig_atomic_t inTerminalMode = 0;
int wakeUpPipe[2] = {-1, -1};

// Every signal whose default action ends the program, but the real-time
// ones (SIGRTMIN to SIGRTMAX, not constants) and SIGKILL (no handler).
constexpr int kDeadlySignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT,    SIGPIPE, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT,
                                  SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGABRT, SIGTRAP, SIGSYS,
                                  SIGXCPU, SIGXFSZ};

// Appends text to buffer at length; async-signal-safe.
void Append(char* buffer, size_t& length, const char* text) {
    while (*text != '\0') buffer[length++] = *text++;
}

// Room for every leave and enter sequence of the table and the resets.
constexpr size_t kModeBytes = 1024;

// Sends the bytes that leave every mode of the table, after the resets.
// Async-signal-safe: no allocation, one write.
void SendLeaveSequence() {
    char bytes[kModeBytes];
    size_t length = 0;
    Append(bytes, length, kResetColors);
    Append(bytes, length, lineDrawingOff);
    length += static_cast<size_t>(CursorStyleSequence(userCursorStyle, bytes + length));
    Append(bytes, length, kShowCursor);
    for (size_t i = std::size(kModeTable); i-- > 0;)
        if (ModeUsed(kModeTable[i])) Append(bytes, length, kModeTable[i].Leave);
    WriteAll(bytes, length);
}

void SendEnterSequence() {
    char bytes[kModeBytes];
    size_t length = 0;
    for (const TerminalModeSwitch& mode : kModeTable)
        if (ModeUsed(mode)) Append(bytes, length, mode.Enter);
    WriteAll(bytes, length);
}

void WakeUp() {
    if (wakeUpPipe[1] < 0) return;
    const char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(wakeUpPipe[1], &byte, 1);  // a full pipe is awake already
}

// Async-signal-safe: write() and tcsetattr() only.
void PutTerminalBack() {
    if (!inTerminalMode) return;
    inTerminalMode = 0;
    SendLeaveSequence();
    if (haveSavedMode) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedMode);
}

void OnDeadlySignal(int signalNumber) {
    const int savedErrno = errno;
    // A shell or command the user started from the editor ends with it.
    if (signalNumber == SIGTERM || signalNumber == SIGHUP) PassSignalToChild(signalNumber);
    RemovePendingOutputFile();  // a save cut short leaves no new file behind
    FinishPendingWrite();       // the recovery file gets the update under way; it stays
    RemovePendingReplacement(); // a new recovery file not yet in place goes; the old one stays whole
    PutTerminalBack();
    // The handler was installed with SA_RESETHAND and SA_NODEFER: the signal
    // has its default action again and is not blocked, so this ends the
    // program as the signal would have.
    raise(signalNumber);
    errno = savedErrno;
}

void Install(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

// Installed without SA_NODEFER, so SIGTSTP is blocked while this runs: a
// burst of them never enters it twice, and those that come meanwhile merge
// into the one pending stop, which the continue then discards.
void OnStop(int) {
    const int savedErrno = errno;
    const bool wasInMode = inTerminalMode;
    PutTerminalBack();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // pending while blocked
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the default action: stops here until continued
    sigprocmask(SIG_BLOCK, &stop, nullptr);    // blocked again until the handler is back and returns
    Install(SIGTSTP, OnStop, SA_RESTART);
    if (wasInMode) ContinuePending = 1;
    WakeUp();
    errno = savedErrno;
}

void OnContinue(int) {
    const int savedErrno = errno;
    if (inTerminalMode) ContinuePending = 1;  // stopped without SIGTSTP: the modes may be lost
    WakeUp();
    errno = savedErrno;
}

void OnResize(int) {
    const int savedErrno = errno;
    ResizePending = 1;
    WakeUp();
    errno = savedErrno;
}

void IgnoreSignal(int) {}

void InstallJobSignals() {
    Install(SIGINT, OnDeadlySignal, SA_RESETHAND | SA_NODEFER);
    Install(SIGQUIT, OnDeadlySignal, SA_RESETHAND | SA_NODEFER);
    Install(SIGTSTP, OnStop, SA_RESTART);
}

void AtExit() { PutTerminalBack(); }

bool signalsInstalled = false;

void InstallSignals() {
    if (signalsInstalled) return;
    signalsInstalled = true;
    if (pipe(wakeUpPipe) == 0) {
        for (int fd : wakeUpPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    for (int signalNumber : kDeadlySignals) Install(signalNumber, OnDeadlySignal, SA_RESETHAND | SA_NODEFER);
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
        Install(signalNumber, OnDeadlySignal, SA_RESETHAND | SA_NODEFER);
    InstallJobSignals();
    Install(SIGCONT, OnContinue, SA_RESTART);
    Install(SIGWINCH, OnResize, SA_RESTART);
    std::atexit(AtExit);
}

}  // namespace

volatile sig_atomic_t ResizePending = 0;
volatile sig_atomic_t ContinuePending = 0;

void WriteAll(const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&out, 1, 1000) <= 0) return;  // a terminal that takes nothing for a second is gone
        } else {
            return;  // the terminal has gone (EIO, EPIPE): nothing more to show
        }
    }
}

void EnterTerminalMode() {
    InstallSignals();
    if (!haveSavedMode) {
        if (tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
        haveSavedMode = 1;
    }
    termios raw = savedMode;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSAFLUSH: keys typed before the editor (or while a child ran) are dropped.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    if (!inTerminalMode) {
        SendEnterSequence();
        SendTitle();
    }
    inTerminalMode = 1;
}

void WantTitle(bool wanted) { titleWanted = wanted ? 1 : 0; }

void SetTitle(const std::string& title) {
    std::string bytes = "\x1b]2;";
    for (const unsigned char byte : title.substr(0, 500)) bytes += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
    bytes += "\x1b\\";
    if (bytes == titleBytes) return;
    std::memcpy(titleBytes, bytes.c_str(), bytes.size() + 1);
    if (inTerminalMode) SendTitle();
}

void LeaveTerminalMode() { PutTerminalBack(); }

void SetUserCursorStyle(int style) { userCursorStyle = style; }

void SetLineDrawingOff(const std::string& bytes) {
    if (bytes.size() >= sizeof lineDrawingOff) return;  // no terminfo entry has one so long
    bytes.copy(lineDrawingOff, bytes.size());
    lineDrawingOff[bytes.size()] = '\0';
}

void WantMouse(bool wanted) { mouseWanted = wanted ? 1 : 0; }

void PauseMouseReports(bool paused) {
    if (!inTerminalMode || !mouseWanted) return;
    if (paused) WriteAll(kMouseOff, sizeof kMouseOff - 1);
    else WriteAll(kMouseOn, sizeof kMouseOn - 1);
}

void UseVgaPalette() {
    const std::string sequence = VgaPaletteSequence();
    if (sequence.size() >= sizeof vgaPaletteBytes) return;  // cannot happen: 16 entries of at most 24 bytes
    sequence.copy(vgaPaletteBytes, sequence.size());
    vgaPaletteBytes[sequence.size()] = '\0';
    vgaPaletteOn = 1;
}

bool InTerminalMode() { return inTerminalMode != 0; }

int WakeUpDescriptor() { return wakeUpPipe[0]; }

void DrainWakeUps() {
    if (wakeUpPipe[0] < 0) return;
    char buffer[64];
    while (read(wakeUpPipe[0], buffer, sizeof buffer) > 0) {
    }
}

void HoldJobSignals() {
    // A handler that does nothing, not SIG_IGN: handlers fall back to the
    // default in a program started with exec, so the child still gets Ctrl-C.
    Install(SIGINT, IgnoreSignal, SA_RESTART);
    Install(SIGQUIT, IgnoreSignal, SA_RESTART);
    Install(SIGTSTP, IgnoreSignal, SA_RESTART);
}

void ReleaseJobSignals() { InstallJobSignals(); }

}  // namespace platform::terminal
