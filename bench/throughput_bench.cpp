// Headless throughput: a million scripted typing and movement keys through the
// editor, the renderer writing each update into a counting sink; beside it the
// floor, one 4000-byte compare-and-copy of the display memory per key; each
// the best of three rounds.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "bench_backend.h"
#include "platform/display.h"
#include "platform/renderer.h"
#include "recovery/recovery_keeper.h"
#include "report.h"

namespace bench {
namespace {

constexpr long kKeys = 1000000;
constexpr int kRounds = 3;

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The script: 100 keys, 70 typed characters and 30 moves, over and over.
KeyCode ScriptKey(long index) {
    static const KeyCode kMoves[] = {Key::Right, Key::Left, Key::Down, Key::Up,   Key::Home, Key::End,
                                     Key::Enter, Key::Down, Key::Right, Key::PgUp};
    const long step = index % 100;
    if (step < 70) return 'a' + static_cast<KeyCode>((index / 7) % 26);
    return kMoves[step % 10];
}

// With render false the screen updates cost nothing: the editor alone.
double EditorSecondsPerKey(bool render, size_t& bytes) {
    platform::TerminalScreen shown;
    std::string sink;
    bytes = 0;
    long next = -1;  // the first key passes the title
    const auto start = std::chrono::steady_clock::now();
    // The editor and the renderer alone: the recovery file's cost a key is
    // measured on its own (recovery_bench.cpp).
    recovery::KeepingDisabled = true;
    RunEditor([&]() -> KeyCode { return ++next <= kKeys ? (next == 0 ? ' ' : ScriptKey(next)) : 0; },
              [&] {
                  if (!render) return;
                  sink.clear();
                  platform::RenderDisplay(shown, platform::DisplayMemory, platform::HardwareCursor,
                                          platform::ColorMode::Ansi16, sink);
                  bytes += sink.size();
              });
    const double seconds = Seconds(std::chrono::steady_clock::now() - start) / kKeys;
    recovery::KeepingDisabled = false;
    return seconds;
}

// What a renderer cannot go below: the display memory compared with a shadow
// copy and copied over, once per key. Each key changes the position field on
// row 24, so the comparison runs nearly the whole 4000 bytes.
double FloorSecondsPerKey() {
    static ScreenImage memory;
    static ScreenImage shadow;
    long differences = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long key = 0; key < kKeys; ++key) {
        memory.Cells[kStatusRow][1 + key % 6].Character = static_cast<uint8_t>('0' + key % 10);
        asm volatile("" ::: "memory");
        if (std::memcmp(&memory, &shadow, sizeof memory) != 0) {
            std::memcpy(&shadow, &memory, sizeof memory);
            ++differences;
        }
        asm volatile("" ::: "memory");
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    if (differences < 0) std::abort();
    return seconds / kKeys;
}

}  // namespace

void MeasureThroughput(Report& report) {
    // The best of three rounds of each, taken in turn, so that a burst of
    // load on a shared machine falls on one round rather than on one figure.
    double editor = 1e9;
    double alone = 1e9;
    double floor = 1e9;
    size_t bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        editor = std::min(editor, EditorSecondsPerKey(true, bytes));
        size_t none = 0;
        alone = std::min(alone, EditorSecondsPerKey(false, none));
        floor = std::min(floor, FloorSecondsPerKey());
    }
    // The renderer's own share: the key with the renderer less the key
    // without it (the editor's own work, the undo history's recording
    // included, is the same in both).
    const double renderer = std::max(editor - alone, 0.0);
    report.push_back({"Headless: 1,000,000 typing and movement keys, renderer into a counting sink",
                      Format("%.2f M keys/s (%.0f ns/key: the renderer %.0f ns/key, %.1fx the floor, the editor alone "
                             "%.0f ns/key; %.1f B/key rendered)",
                             1e-6 / editor, editor * 1e9, renderer * 1e9, renderer / floor, alone * 1e9,
                             static_cast<double>(bytes) / kKeys),
                      Format("floor, one 4000-byte compare-and-copy per key: %.0f ns/key (%.1f M keys/s)",
                             floor * 1e9, 1e-6 / floor)});
}

}  // namespace bench
