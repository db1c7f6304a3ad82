// The recovery file: what it costs a typed key (the same keys with the file
// kept and without, in the same run), how many writes a screen update costs,
// and how long a drawing of 9,999 pages takes to come back from it, beside
// loading the same drawing from its screen file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_backend.h"
#include "drawings.h"
#include "files/file_command.h"
#include "files/save_command.h"
#include "pages/page_list.h"
#include "platform/display.h"
#include "platform/kept_file.h"
#include "platform/renderer.h"
#include "recovery/recovery_files.h"
#include "recovery/recovery_format.h"
#include "recovery/recovery_keeper.h"
#include "recovery/recovery_restore.h"
#include "recovery/recovery_state.h"
#include "report.h"
#include "screen/video.h"

namespace bench {
namespace {

constexpr long kKeys = 20000;
constexpr int kRounds = 5;
constexpr int kPages = 9999;

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// 70 typed characters and 30 moves in every 100 keys.
KeyCode ScriptKey(long index) {
    static const KeyCode kMoves[] = {Key::Right, Key::Left, Key::Down, Key::Up, Key::Home,
                                     Key::End,   Key::Enter, Key::Down, Key::Right, Key::PgUp};
    const long step = index % 100;
    if (step < 70) return 'a' + static_cast<KeyCode>((index / 7) % 26);
    return kMoves[step % 10];
}

struct TypingRun {
    double SecondsPerKey = 0;
    long Updates = 0;
    uint64_t Writes = 0;
};

// One round of the keys with the recovery file kept or not.
TypingRun TypingRound(bool keep) {
    const int terminal = open("/dev/null", O_WRONLY | O_CLOEXEC);  // stands in for the terminal
    recovery::KeepingDisabled = !keep;
    const uint64_t writesBefore = recovery::KeeperNow().Writes;
    long next = -1;  // the first key passes the title
    // Timed from the key after the first change: the file made and the first
    // snapshot written (once a run, at the first change) are not a typed key's.
    auto start = std::chrono::steady_clock::now();
    // Each update drawn and written out, as the terminal does it.
    platform::TerminalScreen shown;
    std::string sink;
    RunEditor([&]() -> KeyCode {
                  if (++next == 2) start = std::chrono::steady_clock::now();
                  return next <= kKeys + 1 ? (next == 0 ? ' ' : ScriptKey(next)) : 0;
              },
              [&] {
                  sink.clear();
                  platform::RenderDisplay(shown, platform::DisplayMemory, platform::HardwareCursor,
                                          platform::ColorMode::Ansi16, sink);
                  if (terminal >= 0 && write(terminal, sink.data(), sink.size()) < 0) sink.clear();
              });
    TypingRun run;
    run.SecondsPerKey = Seconds(std::chrono::steady_clock::now() - start) / kKeys;
    run.Updates = UpdateCount();
    run.Writes = recovery::KeeperNow().Writes - writesBefore;
    recovery::KeepingDisabled = false;
    if (terminal >= 0) close(terminal);
    return run;
}

// The keys without the file and with it, round after round in turn, so that
// both meet the same machine; the best round of each.
void Typing(TypingRun& off, TypingRun& on) {
    off.SecondsPerKey = on.SecondsPerKey = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        for (const bool keep : {false, true}) {
            const TypingRun run = TypingRound(keep);
            TypingRun& best = keep ? on : off;
            if (run.SecondsPerKey < best.SecondsPerKey) best = run;
        }
    }
}

struct Recovering {
    double Restore = -1;  // seconds: the file read, checked and put back
    double Load = -1;     // seconds: ALT-L of the screen file
    uint64_t FileBytes = 0;
    bool Whole = false;
};

// The editor's drawing made the art, page for page.
bool FillWith(const std::vector<ScreenImage>& art) {
    *Editor.FirstPage.Buffer = art[0];
    ScreenPage* last = &Editor.FirstPage;
    for (size_t page = 1; page < art.size(); ++page) {
        last = AppendPage(last);
        if (last == nullptr) return false;
        *last->Buffer = art[page];
    }
    RestoreScreen(*Editor.FirstPage.Buffer);
    return true;
}

// The first change of a large drawing loaded from its screen file, from
// its key to the screen update after it: with the file kept, the key that
// makes its first snapshot.
double FirstChange(const std::string& screenPath, bool keep) {
    recovery::KeepingDisabled = !keep;
    double seconds = -1;
    std::chrono::steady_clock::time_point start;
    int keys = 0;
    RunEditor(
        [&]() -> KeyCode {
            ++keys;
            if (keys == 1) return ' ';  // past the title
            if (keys == 2) {
                if (Editor.PageCount != kPages) return 0;
                start = std::chrono::steady_clock::now();
                return 'x';
            }
            if (keys == 3) seconds = Seconds(std::chrono::steady_clock::now() - start);
            return 0;
        },
        nullptr, screenPath.c_str());
    recovery::KeepingDisabled = false;
    return seconds;
}

// A drawing of 9,999 pages, its recovery file written as the editor writes
// it (header and snapshot), then read back into a fresh editor.
Recovering NineThousandPages(const std::string& folder, const std::vector<ScreenImage>& art) {
    Recovering result;
    const std::string recoveryPath = folder + "/drawing.recovery";
    const std::string screenPath = folder + "/drawing.bbs";
    const auto fill = [&] { return FillWith(art); };
    int keys = 0;
    RunEditor(
        [&]() -> KeyCode {
            if (++keys == 1) return ' ';
            if (keys > 2 || !fill()) return 0;
            StepWriter file;
            recovery::WritePreamble(file);
            StepWriter header;
            recovery::WriteKeeper(header, recovery::KeeperRecord{1, 0, screenPath});
            recovery::WriteFrame(file, recovery::RecordType::Header, header.Data(), header.Size());
            StepWriter snapshot;
            recovery::WriteSnapshot(snapshot, recovery::SessionNow());
            recovery::WriteFrame(file, recovery::RecordType::Snapshot, snapshot.Data(), snapshot.Size());
            FILE* out = std::fopen(recoveryPath.c_str(), "wb");
            if (out == nullptr) return 0;
            std::fwrite(file.Data(), 1, file.Size(), out);
            std::fclose(out);
            result.FileBytes = file.Size();
            SaveToFile(screenPath.c_str(), ScreenRectangle{});
            return 0;
        },
        nullptr);
    keys = 0;
    RunEditor(
        [&]() -> KeyCode {
            if (++keys == 1) return ' ';
            if (keys > 2) return 0;
            double best = 1e9;
            for (int round = 0; round < kRounds; ++round) {
                const auto start = std::chrono::steady_clock::now();
                std::vector<uint8_t> bytes;
                if (platform::ReadKeptFile(recoveryPath, recovery::kMaxRecoveryBytes, bytes) != platform::KeptRead::Done) return 0;
                const recovery::RecoveryContents contents = recovery::ReadRecovery(bytes.data(), bytes.size());
                const recovery::RestoreOutcome outcome = recovery::RestoreRecovery(bytes.data(), contents);
                best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
                result.Whole = outcome.Restored && !outcome.Damaged && Editor.PageCount == kPages;
                if (!result.Whole) return 0;
            }
            result.Restore = best;
            best = 1e9;
            for (int round = 0; round < kRounds; ++round) {
                const auto start = std::chrono::steady_clock::now();
                LoadOrDeleteFile(screenPath, false, false);
                best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
            }
            result.Load = Editor.PageCount == kPages ? best : -1;
            return 0;
        },
        nullptr);
    std::remove(recoveryPath.c_str());
    return result;  // the screen file stays for the first change
}

}  // namespace

void MeasureRecovery(Report& report) {
    TypingRun off, on;
    Typing(off, on);
    report.push_back({"Typed key with the recovery file kept (each key its own screen update, drawn and written out)",
                      Format("%.2f µs/key (%+.0f%%)", on.SecondsPerKey * 1e6,
                             (on.SecondsPerKey / off.SecondsPerKey - 1) * 100),
                      Format("the same keys without it: %.2f µs/key", off.SecondsPerKey * 1e6), on.Writes == 0});
    report.push_back({"Recovery file writes per screen update",
                      Format("%.2f (%llu writes, %ld updates)", on.Updates > 0 ? static_cast<double>(on.Writes) / on.Updates : 0.0,
                             static_cast<unsigned long long>(on.Writes), on.Updates),
                      "at most one", on.Updates == 0 || on.Writes > static_cast<uint64_t>(on.Updates)});
    const std::string folder = std::filesystem::temp_directory_path() / ("tessela-bench-recovery-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::vector<ScreenImage> art = MakePresentDrawing(kPages);
    const Recovering big = NineThousandPages(folder, art);
    double firstOn = 1e9, firstOff = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        firstOff = std::min(firstOff, FirstChange(folder + "/drawing.bbs", false));
        firstOn = std::min(firstOn, FirstChange(folder + "/drawing.bbs", true));
    }
    std::filesystem::remove_all(folder);
    report.push_back({"First change of a 9,999-page drawing, key to screen update (the recovery file's first snapshot)",
                      firstOn < 0 ? std::string("failed") : Format("%.1f ms", firstOn * 1e3),
                      Format("the same key without the file: %.2f ms", firstOff * 1e3), firstOn < 0 || firstOff < 0});
    report.push_back({Format("Recovering 9,999 pages from the recovery file (%.1f MiB)", static_cast<double>(big.FileBytes) / (1 << 20)),
                      big.Restore < 0 ? std::string("failed") : Format("%.1f ms", big.Restore * 1e3),
                      big.Load < 0 ? std::string("load not measured") : Format("ALT-L of the same drawing's screen file: %.1f ms", big.Load * 1e3),
                      !big.Whole});
}

}  // namespace bench
