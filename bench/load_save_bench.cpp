// Saving and loading whole drawings through the editor's own commands (the
// save as ALT-S ends it, fsync and safe replace included; the load as ALT-L
// ends it, the file read whole and the drawing rebuilt), for drawings of 100,
// 1,000 and 9,999 pages; beside them cp of the same file, and cp with the
// copy synced to disk.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_backend.h"
#include "drawings.h"
#include "files/file_command.h"
#include "files/save_command.h"
#include "files/screen_file.h"
#include "pages/page_list.h"
#include "platform/display.h"
#include "report.h"
#include "screen/video.h"

extern char** environ;

namespace bench {
namespace {

constexpr int kRounds = 3;  // the best of three
constexpr int kPageCounts[] = {100, 1000, 9999};

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

template <typename Step>
double BestSeconds(Step step) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!step()) return -1;
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

// Runs a program to its end; true when it exited with status 0.
bool Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SyncFile(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

uint64_t FileSize(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

struct Timings {
    double Save = -1;  // seconds; -1: it failed
    double Load = -1;
    int PagesLoaded = 0;
    uint64_t Bytes = 0;
    double Copy = -1;
    double CopySynced = -1;
};

// The drawing of `pages` pages of the present drawing (page 1 shown), saved
// into the folder and loaded back, each the best of three.
Timings MeasureDrawing(const std::string& folder, int pages) {
    Timings timings;
    const std::string file = folder + "/drawing.bbs";
    const std::string copy = folder + "/copy.bbs";
    const std::vector<ScreenImage> art = MakePresentDrawing(static_cast<size_t>(pages));
    int keys = 0;
    RunEditor(
        [&]() -> KeyCode {
            if (++keys == 1) return ' ';  // past the title
            if (keys > 2) return 0;
            *Editor.FirstPage.Buffer = art[0];
            ScreenPage* last = &Editor.FirstPage;
            for (int page = 1; page < pages; ++page) {
                last = AppendPage(last);
                if (last == nullptr) return 0;
                *last->Buffer = art[static_cast<size_t>(page)];
            }
            RestoreScreen(*Editor.FirstPage.Buffer);
            timings.Save = BestSeconds([&] {
                std::remove(file.c_str());  // a new file each time: no question to answer
                SaveToFile(file.c_str(), ScreenRectangle{});
                return FileSize(file) > 0;
            });
            timings.Bytes = FileSize(file);
            timings.Load = BestSeconds([&] {
                LoadOrDeleteFile(file, false, false);
                return Editor.PageCount == pages;
            });
            timings.PagesLoaded = Editor.PageCount;
            return 0;
        },
        nullptr);
    timings.Copy = BestSeconds([&] {
        std::remove(copy.c_str());
        return Run({"cp", file, copy});
    });
    timings.CopySynced = BestSeconds([&] {
        std::remove(copy.c_str());
        return Run({"cp", file, copy}) && SyncFile(copy);
    });
    std::remove(copy.c_str());
    std::remove(file.c_str());
    return timings;
}

std::string Milliseconds(double seconds) { return seconds < 0 ? "failed" : Format("%.1f ms", seconds * 1e3); }

std::string PerPage(double seconds, int pages) {
    return seconds < 0 ? "" : Format(" (%.1f µs/page)", seconds * 1e6 / pages);
}

}  // namespace

void MeasureLoadAndSave(Report& report) {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                          "/tessela-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        report.push_back({"Save and load", "not measured: no temporary folder", "", true});
        return;
    }
    const std::string where = pattern;
    for (int pages : kPageCounts) {
        const Timings t = MeasureDrawing(where, pages);
        const double mebibytes = static_cast<double>(t.Bytes) / (1 << 20);
        report.push_back({Format("Save, ALT-S to the file on disk, fsync included (%d pages, %.1f MiB)", pages, mebibytes),
                          Milliseconds(t.Save) + PerPage(t.Save, pages),
                          Format("cp of the file, the copy synced: %s; cp alone %s", Milliseconds(t.CopySynced).c_str(),
                                 Milliseconds(t.Copy).c_str()),
                          t.Save < 0});
        report.push_back({Format("Load, ALT-L of the same file (%d pages read)", t.PagesLoaded),
                          Milliseconds(t.Load) + PerPage(t.Load, pages),
                          Format("cp of the file: %s", Milliseconds(t.Copy).c_str()), t.Load < 0});
    }
    rmdir(where.c_str());
}

}  // namespace bench
