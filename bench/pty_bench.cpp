// The real programs on a pseudo-terminal (80x25, TERM=xterm-256color): key to
// first output byte, bytes per key, idle cost, the lone ESC, and a paste.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pty/pty_child.h"
#include "report.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPresses = 300;

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

// One program on its own pseudo-terminal, in the terminal the figures are
// measured in (xterm-256color, UTF-8), and the cursor-key mode it has set.
class PtyProgram {
public:
    PtyProgram(const std::string& name, const std::vector<std::string>& argv) : name_(name), child_(argv, Setup()) {
        if (!child_.Started()) {
            std::perror("pseudo-terminal");
            std::exit(1);
        }
    }

    const std::string& Name() const { return name_; }
    pid_t Pid() const { return child_.Pid(); }
    void Resize(int rows, int columns) { child_.Resize(rows, columns); }

    void Send(const std::string& bytes) {
        if (!child_.Send(bytes)) std::perror("write");
    }

    // Reads until the program has been quiet for quietMs; returns the bytes.
    size_t Settle(int quietMs) {
        size_t total = 0;
        for (;;) {
            const size_t got = ReadSome(quietMs);
            if (got == 0) return total;
            total += got;
        }
    }

    // Lets the program start, sends what takes it past the start (if
    // anything), and lets it settle again.
    void PassStart(const std::string& pastStart) {
        Settle(300);
        if (!pastStart.empty()) Send(pastStart);
        Settle(300);
    }

    // The time from sending these bytes to the first byte of output (negative
    // when nothing came within the time limit); the rest of the output is
    // read until the program is quiet. bytesOut gets the whole output.
    double TimeToOutput(const std::string& bytes, size_t& bytesOut, int limitMs = 2000, int quietMs = 5) {
        const Clock::time_point start = Clock::now();
        Send(bytes);
        const bool came = child_.Readable(limitMs);
        const Clock::time_point first = Clock::now();
        if (!came) {
            bytesOut = 0;
            return -1;
        }
        bytesOut = ReadSome(0) + Settle(quietMs);
        return Microseconds(first - start);
    }

    // The arrow-key bytes a terminal sends in the cursor-key mode the program
    // has set (SS3 in application mode, CSI otherwise).
    std::string Arrow(char direction) const {
        return std::string(applicationCursor_ ? "\x1bO" : "\x1b[") + direction;
    }

private:
    static pty::ChildOptions Setup() {
        pty::ChildOptions options;
        options.Setup = [] {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            unsetenv("COLORTERM");
            unsetenv("TMUX");
        };
        return options;
    }

    // One read of what has come within timeoutMs; 0 when nothing came.
    size_t ReadSome(int timeoutMs) {
        std::string got;
        if (child_.Read(got, timeoutMs) <= 0) return 0;
        // Keep track of the cursor-key mode (DECCKM) the program asks for.
        tail_ += got;
        const size_t on = tail_.rfind("\x1b[?1h");
        const size_t off = tail_.rfind("\x1b[?1l");
        if (on != std::string::npos || off != std::string::npos)
            applicationCursor_ = on != std::string::npos && (off == std::string::npos || on > off);
        if (tail_.size() > 16) tail_.erase(0, tail_.size() - 16);
        return got.size();
    }

    std::string name_;
    pty::Child child_;
    std::string tail_;
    bool applicationCursor_ = false;
};

struct Spread {
    double Median = 0;
    double P95 = 0;
    double BytesPerPress = 0;
    int Missed = 0;  // presses that brought no output
};

Spread Summarise(std::vector<double> times, size_t bytes, int presses) {
    Spread spread;
    spread.Missed = presses - static_cast<int>(times.size());
    spread.BytesPerPress = static_cast<double>(bytes) / presses;
    if (times.empty()) return spread;
    std::sort(times.begin(), times.end());
    spread.Median = times[times.size() / 2];
    spread.P95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    return spread;
}

std::string Describe(const Spread& spread) {
    if (spread.Missed == kPresses) return "no output";
    std::string text = Format("%.0f / %.0f µs, %.0f B/key", spread.Median, spread.P95, spread.BytesPerPress);
    if (spread.Missed > 0) text += Format(" (%d presses without output)", spread.Missed);
    return text;
}

// How a program is started and made ready to type into.
struct Subject {
    std::string Name;
    std::vector<std::string> Argv;
    std::string PastStart;   // sent once after start-up (past the title, into insert mode)
    std::string LeaveMenu;   // opens something that a lone ESC closes; empty: not measured
    std::string CloseMenu;   // what goes back into that state after each ESC
};

// Every subject started and past its start, in order.
std::vector<std::unique_ptr<PtyProgram>> StartAll(const std::vector<Subject>& subjects) {
    std::vector<std::unique_ptr<PtyProgram>> running;
    for (const Subject& subject : subjects) {
        running.push_back(std::make_unique<PtyProgram>(subject.Name, subject.Argv));
        running.back()->PassStart(subject.PastStart);
    }
    return running;
}

// Presses keys in all the programs in turn, press by press, so that whatever
// else the machine does falls on all of them alike. keyFor gives the bytes of
// press n for a program; every 60th press an Enter (not timed) goes first
// when withEnters, so that typed lines stay short.
std::vector<Spread> TimePresses(std::vector<std::unique_ptr<PtyProgram>>& programs,
                                const std::function<std::string(PtyProgram&, int)>& keyFor, bool withEnters) {
    std::vector<std::vector<double>> times(programs.size());
    std::vector<size_t> bytes(programs.size(), 0);
    for (int press = 0; press < kPresses; ++press) {
        for (size_t i = 0; i < programs.size(); ++i) {
            PtyProgram& program = *programs[i];
            size_t out = 0;
            if (withEnters && press % 60 == 59) program.TimeToOutput("\r", out);
            const double time = program.TimeToOutput(keyFor(program, press), out);
            if (time >= 0) times[i].push_back(time);
            bytes[i] += out;
        }
    }
    std::vector<Spread> spreads;
    for (size_t i = 0; i < programs.size(); ++i) spreads.push_back(Summarise(times[i], bytes[i], kPresses));
    return spreads;
}

// A lone ESC: from writing it to the first byte of the screen change.
std::string TimeLoneEscape(PtyProgram& program, const Subject& subject) {
    if (subject.LeaveMenu.empty()) return "";
    std::vector<double> times;
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        program.Send(subject.LeaveMenu);
        program.Settle(50);
        size_t out = 0;
        const double time = program.TimeToOutput("\x1b", out, 3000, 20);
        if (time >= 0) times.push_back(time);
        if (!subject.CloseMenu.empty()) {
            program.Send(subject.CloseMenu);
            program.Settle(50);
        }
    }
    if (times.empty()) return "no screen change within 3 s";
    std::sort(times.begin(), times.end());
    return Format("%.1f ms (median of %d; %.1f-%.1f ms)", times[times.size() / 2] / 1000, rounds, times.front() / 1000,
                  times.back() / 1000);
}

struct IdleCost {
    double CpuMs = 0;
    long Voluntary = 0;
    long Involuntary = 0;
};

// The process's CPU time so far (ns, from the scheduler) and context switches.
IdleCost ReadCost(pid_t pid) {
    IdleCost cost;
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) cost.CpuMs = nanoseconds / 1e6;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) cost.Voluntary = std::atol(line.c_str() + 24);
        if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) cost.Involuntary = std::atol(line.c_str() + 27);
    }
    return cost;
}

std::string DescribeIdle(const IdleCost& before, const IdleCost& after) {
    return Format("%.3f ms CPU, %ld wakeups (+%ld preempted)", after.CpuMs - before.CpuMs,
                  after.Voluntary - before.Voluntary, after.Involuntary - before.Involuntary);
}

std::string TextFile() {
    char name[] = "/tmp/tessela-bench-XXXXXX";
    const int fd = mkstemp(name);
    std::string text;
    for (int line = 0; line < 30; ++line) text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit.\n";
    if (write(fd, text.data(), text.size()) < 0) std::perror("write");
    close(fd);
    return name;
}

using pty::WriteCalls;

// What a program wrote in answer to some input: its write calls and bytes.
struct Answer {
    long Writes = -1;  // -1: /proc/PID/io could not be read
    size_t Bytes = 0;
};

// Sends the bytes in one write, as a terminal sends a paste, and counts what
// comes back until the program has been quiet for 100 ms.
Answer AnswerTo(PtyProgram& program, const std::string& bytes) {
    const long before = WriteCalls(program.Pid());
    program.Send(bytes);
    Answer answer;
    answer.Bytes = program.Settle(100);
    const long after = WriteCalls(program.Pid());
    if (before >= 0 && after >= 0) answer.Writes = after - before;
    return answer;
}

// The repaint after a change of window size: every cell of the screen drawn
// again. The window goes to 80x26 and back; the repaint at 80x25 is counted.
Answer FullRepaint(PtyProgram& program) {
    program.Resize(26, 80);
    program.Settle(100);
    const long before = WriteCalls(program.Pid());
    program.Resize(25, 80);
    Answer answer;
    answer.Bytes = program.Settle(100);
    const long after = WriteCalls(program.Pid());
    if (before >= 0 && after >= 0) answer.Writes = after - before;
    return answer;
}

std::string DescribeAnswer(const Answer& answer) {
    if (answer.Writes < 0) return Format("%zu B (write calls not readable)", answer.Bytes);
    return Format("%ld %s, %zu B", answer.Writes, answer.Writes == 1 ? "write" : "writes", answer.Bytes);
}

// 2000 characters of text with no line end, as a paste from another window.
std::string PastedText() {
    const std::string words = "The quick brown fox jumps over the lazy dog. ";
    std::string text;
    while (text.size() < 2000) text += words;
    text.resize(2000);
    return text;
}

// The most memory the process has held so far (VmHWM), in kB.
long PeakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

std::string Megabytes(long kilobytes) { return Format("%.1f MB", static_cast<double>(kilobytes) * 1024 / 1e6); }

long long ModifiedNs(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return -1;
    return static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
}

}  // namespace

// The paste: each program past its start (the editor on its blank drawing,
// overwrite mode, one character typed), then 2000 characters in one write. Beside the editor's
// answer, one full repaint of its screen after the paste, and the others.
void MeasurePaste(const Programs& programs, Report& report) {
    const std::string text = TextFile();
    struct Pasted {
        std::string Name;
        std::vector<std::string> Argv;
        std::string PastStart;
    };
    // The editor past its title and one typed character: its recovery file
    // has had its first snapshot (five writes, once a run), so the writes
    // counted are the paste's (/proc counts every write call, the recovery
    // file's too; its appends are copies into a mapping, no call).
    std::vector<Pasted> subjects = {{"Tessela", {programs.Tessela}, " x"}};
    if (!programs.Nano.empty()) subjects.push_back({"nano", {programs.Nano, "--ignorercfiles", text}, ""});
    if (!programs.Vim.empty())
        subjects.push_back({"vim", {programs.Vim, "-u", "NONE", "-i", "NONE", "-N", "-n", text}, "i"});
    std::string editor, beside;
    for (const Pasted& subject : subjects) {
        PtyProgram program(subject.Name, subject.Argv);
        program.PassStart(subject.PastStart);
        const Answer answer = AnswerTo(program, PastedText());
        if (subject.Name == "Tessela") {
            editor = DescribeAnswer(answer);
            beside = "one full repaint of the same screen " + DescribeAnswer(FullRepaint(program));
        } else {
            beside += "; " + subject.Name + " " + DescribeAnswer(answer);
        }
    }
    report.push_back({"Paste of 2000 characters onto the drawing, one write (writes and bytes until quiet)", editor,
                      beside});
    unlink(text.c_str());
}

void MeasureMemory(const Programs& programs, const std::string& drawing, Report& report) {
    // The drawing's own memory: a page image of 4000 bytes a page.
    const double own = 9999.0 * 4000 / 1e6;
    PtyProgram editor("Tessela", {programs.Tessela, drawing});
    editor.Settle(300);
    editor.Send(" ");  // past the title: the file is loaded
    editor.Settle(1000);
    const long loaded = PeakKb(editor.Pid());
    for (int i = 0; i < 100; ++i) {
        editor.Send(std::string(1, static_cast<char>('a' + i % 26)));
        editor.Settle(5);
    }
    editor.Settle(300);
    const long typed = PeakKb(editor.Pid());
    const long long before = ModifiedNs(drawing);
    // ALT-S, the proposed name, yes to replacing it.
    editor.Send("\x1bs");
    editor.Settle(300);
    editor.Send("\r");
    editor.Settle(300);
    editor.Send("y\r");
    editor.Settle(1500);
    const long saved = PeakKb(editor.Pid());
    const bool wasSaved = ModifiedNs(drawing) != before;
    std::string beside = Format("the drawing's own size %.1f MB", own);
    if (!programs.Vim.empty()) {
        PtyProgram vim("vim", {programs.Vim, "-u", "NONE", "-i", "NONE", "-N", "-n", drawing});
        vim.Settle(3000);
        beside += "; vim holding the file " + Megabytes(PeakKb(vim.Pid()));
    }
    const auto ratio = [own](long kb) { return Format(" (%.2fx)", static_cast<double>(kb) * 1024 / 1e6 / own); };
    report.push_back({"Memory for 9,999 pages (peak resident): loaded at start-up; 100 characters typed; saved with ALT-S",
                      Megabytes(loaded) + ratio(loaded) + "; " + Megabytes(typed) + ratio(typed) + "; " +
                          Megabytes(saved) + ratio(saved) + (wasSaved ? "" : " (the save did not happen)"),
                      beside, !wasSaved});
}

void MeasureTerminal(const Programs& programs, Report& report) {
    const std::string text = TextFile();
    std::vector<Subject> subjects;
    // ALT-H (as a terminal sends it: ESC h) opens the quick help; ESC closes it.
    subjects.push_back({"Tessela", {programs.Tessela}, " ", "\x1bh", ""});
    if (!programs.Nano.empty())
        subjects.push_back({"nano", {programs.Nano, "--ignorercfiles", text}, "", "", ""});
    if (!programs.Vim.empty())
        // Vim's own defaults (defaults.vim) wait 100 ms for the rest of a key.
        subjects.push_back({"vim",
                            {programs.Vim, "-u", "NONE", "-i", "NONE", "-N", "-n", "--cmd", "set ttimeout ttimeoutlen=100",
                             text},
                            "i", "i", ""});

    // Idle: every program started and left alone at once, for 10 s.
    std::vector<std::string> idle;
    std::string commandWait;
    {
        std::vector<std::unique_ptr<PtyProgram>> running = StartAll(subjects);
        // And one more editor, waiting for an ALT-T command that says nothing.
        PtyProgram waiting("Tessela", {programs.Tessela});
        waiting.Settle(300);
        for (const char* keys : {" ", "\x1bt", "\r", "sleep 30\r"}) {
            waiting.Send(keys);
            waiting.Settle(300);
        }
        std::vector<IdleCost> before;
        for (auto& program : running) before.push_back(ReadCost(program->Pid()));
        const IdleCost waitingBefore = ReadCost(waiting.Pid());
        std::this_thread::sleep_for(std::chrono::seconds(10));
        for (size_t i = 0; i < running.size(); ++i) {
            // Anything written while idle counts against it too.
            const size_t written = running[i]->Settle(1);
            std::string line = DescribeIdle(before[i], ReadCost(running[i]->Pid()));
            if (written > 0) line += Format(", %zu B written", written);
            idle.push_back(line);
        }
        const size_t written = waiting.Settle(1);
        commandWait = DescribeIdle(waitingBefore, ReadCost(waiting.Pid()));
        if (written > 0) commandWait += Format(", %zu B written", written);
    }

    std::vector<std::string> typing, moves, escape;
    {
        std::vector<std::unique_ptr<PtyProgram>> running = StartAll(subjects);
        // Typed characters, then Left and Right in turn over them.
        for (const Spread& spread : TimePresses(
                 running, [](PtyProgram&, int press) { return std::string(1, static_cast<char>('a' + press % 26)); },
                 true))
            typing.push_back(Describe(spread));
        for (const Spread& spread :
             TimePresses(running, [](PtyProgram& program, int press) { return program.Arrow(press % 2 == 0 ? 'D' : 'C'); },
                         false))
            moves.push_back(Describe(spread));
        for (size_t i = 0; i < subjects.size(); ++i) {
            // Back to a known state before the ESC rounds: vim leaves insert mode.
            if (subjects[i].Name == "vim") {
                running[i]->Send("\x1b");
                running[i]->Settle(300);
            }
            escape.push_back(TimeLoneEscape(*running[i], subjects[i]));
        }
    }

    auto beside = [&](const std::vector<std::string>& values) {
        std::string text;
        for (size_t i = 1; i < subjects.size(); ++i) {
            if (values[i].empty()) continue;
            if (!text.empty()) text += "; ";
            text += subjects[i].Name + " " + values[i];
        }
        return text.empty() ? std::string("(nano and vim not installed)") : text;
    };
    report.push_back({"Key to first output byte, typed character (median / p95, bytes per key)", typing[0],
                      beside(typing)});
    report.push_back({"Key to first output byte, cursor move (median / p95, bytes per key)", moves[0], beside(moves)});
    report.push_back({"Idle 10 s after the title", idle[0], beside(idle)});
    report.push_back({"Waiting 10 s for an ALT-T command that says nothing (sleep 30)", commandWait,
                      "the idle editor in the same 10 s: " + idle[0]});
    report.push_back({"Lone ESC closing the quick help: ESC to first output byte", escape[0],
                      beside(escape) + " (vim: ESC leaving insert mode, with defaults.vim's ttimeoutlen=100)"});
    unlink(text.c_str());
}

}  // namespace bench
