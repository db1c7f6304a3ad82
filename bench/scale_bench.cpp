// What a key costs with a large drawing beside a one-page one (the undo
// history looks only at the pages a key touched), the converter's pictures
// beside ansilove on the same art, and the memory the editor takes for a
// drawing of 9,999 pages beside the drawing's own size; and a file of
// repeated clears read beside a larger file of line ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench_backend.h"
#include "drawings.h"
#include "codec/drawing_limits.h"
#include "files/drawing_format.h"
#include "files/save_command.h"
#include "files/screen_file.h"
#include "pages/history.h"
#include "pages/page_list.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "report.h"
#include "screen/video.h"

extern char** environ;

namespace bench {
namespace {

constexpr int kPresses = 200;  // presses of each key measured

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The present drawing of `pages` pages as the editor's drawing, page 1 shown.
bool FillDrawing(int pages) {
    static std::vector<ScreenImage> art;
    if (art.size() < static_cast<size_t>(pages)) art = MakePresentDrawing(static_cast<size_t>(pages));
    *Editor.FirstPage.Buffer = art[0];
    ScreenPage* last = &Editor.FirstPage;
    for (int page = 1; page < pages; ++page) {
        last = AppendPage(last);
        if (last == nullptr) return false;
        *last->Buffer = art[static_cast<size_t>(page)];
    }
    RestoreScreen(*Editor.FirstPage.Buffer);
    return true;
}

// One command as keys (a mouse report where the key is Key::Mouse).
struct Press {
    KeyCode Key;
    MouseEvent Mouse;
};

struct Command {
    const char* Name;
    std::vector<Press> Keys;
};

MouseEvent At(MouseAction action, int row, int column) {
    MouseEvent event;
    event.Action = action;
    event.Row = row;
    event.Column = column;
    return event;
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"Ctrl-PgDn", {{Key::CtrlPgDn, {}}}},
        {"a wheel turn", {{Key::Mouse, At(MouseAction::WheelDown, 5, 5)}}},
        {"a click (press and release)", {{Key::Mouse, At(MouseAction::Press, 9, 9)}, {Key::Mouse, At(MouseAction::Release, 9, 9)}}},
        {"ALT-G and the key that closes its message", {{Key::AltG, {}}, {' ', {}}}},
        {"ALT-H and ESC", {{Key::AltH, {}}, {Key::Esc, {}}}},
    };
    return commands;
}

// CPU time per command (each pressed kPresses times, one after another)
// with a drawing of `pages` pages, the undo history on.
std::vector<double> CommandCosts(int pages) {
    std::vector<double> costs(Commands().size(), 0);
    bool titled = false, ready = false;
    size_t command = 0, press = 0, key = 0;
    double started = 0;
    RunEditor(
        [&]() -> KeyCode {
            if (!titled) {
                titled = true;
                return ' ';  // past the title
            }
            if (!ready) {
                ready = true;
                if (!FillDrawing(pages)) return 0;
                StartHistory();
                started = CpuSeconds();
            }
            // Each call comes when the previous key has been handled.
            for (;;) {
                if (command == Commands().size()) return 0;
                const Command& now = Commands()[command];
                if (key < now.Keys.size()) {
                    mouse = now.Keys[key].Mouse;
                    return now.Keys[key++].Key;
                }
                key = 0;
                if (++press < kPresses) continue;
                const double ended = CpuSeconds();
                costs[command] = (ended - started) / kPresses;
                started = ended;
                press = 0;
                ++command;
            }
        },
        nullptr);
    ClearHistory();
    return costs;
}

void MeasureKeyCosts(Report& report) {
    const std::vector<double> one = CommandCosts(1);
    const std::vector<double> many = CommandCosts(9999);
    for (size_t i = 0; i < Commands().size(); ++i)
        report.push_back({Format("A key with 9,999 pages: %s (CPU per press, %d presses)", Commands()[i].Name, kPresses),
                          Format("%.1f µs", many[i] * 1e6),
                          Format("with 1 page: %.1f µs (%.2fx)", one[i] * 1e6, one[i] > 0 ? many[i] / one[i] : 0)});
}

// What a run of a program took: seconds of the clock on the wall and of
// the processor (user and system, every thread); -1 when it failed.
struct RunTime {
    double Wall = -1;
    double Cpu = -1;
};

// Runs a program to its end with its output thrown away; its times, or -1
// when it did not exit with status 0.
RunTime RunTimed(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = WallSeconds();
    pid_t child = 0;
    const bool spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (!spawned || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return RunTime{};
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return RunTime{WallSeconds() - start, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double Run(const std::vector<std::string>& arguments) { return RunTimed(arguments).Wall; }

// The best of three runs, by the wall clock.
RunTime BestOfThree(const std::vector<std::string>& arguments) {
    RunTime best;
    for (int round = 0; round < 3; ++round) {
        const RunTime time = RunTimed(arguments);
        if (time.Wall < 0) return RunTime{};
        if (best.Wall < 0 || time.Wall < best.Wall) best = time;
    }
    return best;
}

long long SizeOf(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return -1;
    std::fseek(file, 0, SEEK_END);
    const long long size = std::ftell(file);
    std::fclose(file);
    return size;
}

// The present drawing of `pages` pages saved by the editor as a screen file.
bool MakeScreenFile(const std::string& path, int pages) {
    bool made = false;
    int keys = 0;
    RunEditor(
        [&]() -> KeyCode {
            if (++keys == 1) return ' ';
            if (keys == 2 && FillDrawing(pages)) {
                std::remove(path.c_str());
                SaveToFile(path.c_str(), ScreenRectangle{});
                made = SizeOf(path) > 0;
            }
            return 0;
        },
        nullptr);
    return made;
}

std::string Seconds(const RunTime& time) {
    return time.Wall < 0 ? "failed" : Format("%.2f s (%.2f s CPU)", time.Wall, time.Cpu);
}

std::string Megabytes(long long bytes) { return Format("%.2f MB", static_cast<double>(bytes) / 1e6); }

void MeasurePictures(const Programs& programs, const std::string& folder, Report& report) {
    const std::string convert = programs.Tessela.substr(0, programs.Tessela.rfind('/') + 1) + "tessela-convert";
    for (const int pages : {1000, 9999}) {
        const std::string screen = folder + "/art.bbs", art = folder + "/art.ans", ours = folder + "/ours.png",
                          theirs = folder + "/ansilove.png";
        if (!MakeScreenFile(screen, pages) || Run({convert, screen, art}) < 0) {
            report.push_back({Format("Picture of %d pages", pages), "not measured: no ANSI art made", "", true});
            continue;
        }
        const RunTime ourTime = BestOfThree({convert, art, ours});
        std::string beside = "(ansilove not installed)";
        if (!programs.Ansilove.empty()) {
            const RunTime theirTime = BestOfThree({programs.Ansilove, "-o", theirs, art});
            beside = theirTime.Wall < 0 ? "ansilove failed on it"
                                        : Format("ansilove %s, %s", Seconds(theirTime).c_str(), Megabytes(SizeOf(theirs)).c_str());
        }
        report.push_back({Format("Picture of %d pages of ANSI art (%s), tessela-convert to PNG", pages,
                                 Megabytes(SizeOf(art)).c_str()),
                          ourTime.Wall < 0 ? "failed" : Format("%s, %s", Seconds(ourTime).c_str(), Megabytes(SizeOf(ours)).c_str()),
                          beside, ourTime.Wall < 0});
        for (const std::string& path : {screen, art, ours, theirs}) std::remove(path.c_str());
    }
}

bool WriteRepeated(const std::string& path, const std::string& piece, long times) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::string block;
    for (int i = 0; i < 4096; ++i) block += piece;
    bool written = true;
    for (long done = 0; done < times && written; done += 4096) written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    return std::fclose(file) == 0 && written;
}

// The editor's reader over a file's bytes: CPU seconds, best of three.
double EditorRead(const std::string& path) {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (platform::ReadWholeFile(path, kMaxScreenFileBytes, bytes, size) != platform::ReadOutcome::Done) return -1;
    double best = -1;
    int keys = 0;
    RunEditor(
        [&]() -> KeyCode {
            if (++keys == 1) return ' ';
            for (int round = 0; keys == 2 && round < 3; ++round) {
                const double start = CpuSeconds();
                ReadDrawingText(Format::Ansi, bytes, size);
                const double spent = CpuSeconds() - start;
                if (best < 0 || spent < best) best = spent;
            }
            return 0;
        },
        nullptr);
    platform::FreeBuffer(bytes);
    return best;
}

// A clear costs no page of work each time it repeats: 8 million ESC [ 2 J
// (32 MiB) beside as many colour resets ESC [ 0 m, the same bytes and a
// sequence that does nothing, in the converter and in the editor's reader.
void MeasureClears(const Programs& programs, const std::string& folder, Report& report) {
    const std::string convert = programs.Tessela.substr(0, programs.Tessela.rfind('/') + 1) + "tessela-convert";
    const std::string clears = folder + "/clears.ans", resets = folder + "/resets.ans", out = folder + "/out.bbs";
    if (!WriteRepeated(clears, "\x1b[2J", 8000000) || !WriteRepeated(resets, "\x1b[0m", 8000000)) {
        report.push_back({"Repeated clears", "not measured: no file made", "", true});
        return;
    }
    const RunTime clearTime = BestOfThree({convert, "--from", "ansi", clears, out});
    const RunTime resetTime = BestOfThree({convert, "--from", "ansi", resets, out});
    report.push_back({"8 million ESC [2J (32 MiB of ANSI), tessela-convert to a screen file", Seconds(clearTime),
                      "8 million ESC [0m: " + Seconds(resetTime), clearTime.Wall < 0});
    const double editorClears = EditorRead(clears), editorResets = EditorRead(resets);
    report.push_back({"The same 8 million clears read by the editor", Format("%.2f s CPU", editorClears),
                      Format("the 8 million ESC [0m: %.2f s CPU", editorResets), editorClears < 0});
    for (const std::string& path : {clears, resets, out}) std::remove(path.c_str());
}

}  // namespace

void MeasureScale(const Programs& programs, Report& report) {
    MeasureKeyCosts(report);
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                          "/tessela-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        report.push_back({"Pictures and memory", "not measured: no temporary folder", "", true});
        return;
    }
    const std::string folder = pattern;
    MeasurePictures(programs, folder, report);
    MeasureClears(programs, folder, report);
    const std::string drawing = folder + "/drawing.bbs";
    if (MakeScreenFile(drawing, 9999)) MeasureMemory(programs, drawing, report);
    else report.push_back({"Memory for 9,999 pages", "not measured: no drawing made", "", true});
    std::remove(drawing.c_str());
    rmdir(folder.c_str());
}

}  // namespace bench
