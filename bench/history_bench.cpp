// The undo history: what one step costs in memory and in time, for a typed
// character and for a change of every cell of the page, and what its undo
// costs; beside it, what keeping a copy of the page for every step would
// take.
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "bench_backend.h"
#include "core/cursor.h"
#include "pages/history.h"
#include "platform/display.h"
#include "report.h"

namespace bench {
namespace {

constexpr int kTypedSteps = 100000;
constexpr int kPageSteps = 2000;

using Clock = std::chrono::steady_clock;

double NanosecondsPer(Clock::duration duration, int count) {
    return std::chrono::duration<double, std::nano>(duration).count() / count;
}

// The editor started and left between two keys, with an empty history.
void StartEmpty() {
    RunEditor(
        [first = true]() mutable -> KeyCode {
            if (!first) return 0;
            first = false;
            return ' ';
        },
        nullptr);
    StartHistory();
}

struct StepCost {
    double StepNs = 0;      // recording, per step
    double UndoNs = 0;      // Ctrl-Z, per step
    double BytesPerStep = 0;
};

// Typed characters, one step each: the editing call with and without the
// step around it.
StepCost TypedCharacters() {
    StartEmpty();
    const auto bare = Clock::now();
    for (int i = 0; i < kTypedSteps; ++i) TypeChar('a' + i % 26);
    const double bareNs = NanosecondsPer(Clock::now() - bare, kTypedSteps);
    StartHistory();
    const auto start = Clock::now();
    for (int i = 0; i < kTypedSteps; ++i) {
        BeginStep();
        TypeChar('a' + i % 26);
        EndStep();
    }
    StepCost cost;
    cost.StepNs = NanosecondsPer(Clock::now() - start, kTypedSteps) - bareNs;
    cost.BytesPerStep = static_cast<double>(HistoryNow().Bytes) / static_cast<double>(HistoryNow().UndoSteps);
    const auto undo = Clock::now();
    for (int i = 0; i < kTypedSteps; ++i) UndoCommand();
    cost.UndoNs = NanosecondsPer(Clock::now() - undo, kTypedSteps);
    return cost;
}

// Every cell of the page changed by every step (two pages of cells that do
// not repeat, in turn).
StepCost FullPages() {
    StartEmpty();
    std::mt19937 random(7);
    std::vector<Cell> pages[2];
    for (auto& page : pages) {
        page.resize(24 * 80);
        for (Cell& cell : page) cell = Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    }
    const auto start = Clock::now();
    for (int i = 0; i < kPageSteps; ++i) {
        BeginStep();
        std::memcpy(&platform::DisplayMemory, pages[i % 2].data(), pages[i % 2].size() * sizeof(Cell));
        platform::WrittenDisplayRows = platform::kAllDisplayRows;  // written past the video services
        EndStep();
    }
    StepCost cost;
    cost.StepNs = NanosecondsPer(Clock::now() - start, kPageSteps);
    cost.BytesPerStep = static_cast<double>(HistoryNow().Bytes) / static_cast<double>(HistoryNow().UndoSteps);
    const auto undo = Clock::now();
    for (int i = 0; i < kPageSteps; ++i) UndoCommand();
    cost.UndoNs = NanosecondsPer(Clock::now() - undo, kPageSteps);
    return cost;
}

// The yardstick: a copy of the whole page image per step.
double PageCopyNs() {
    static ScreenImage from;
    static ScreenImage to;
    const auto start = Clock::now();
    for (int i = 0; i < kPageSteps; ++i) {
        from.Cells[i % 24][i % 80].Character = static_cast<uint8_t>(i);
        asm volatile("" ::: "memory");
        std::memcpy(&to, &from, sizeof to);
        asm volatile("" ::: "memory");
    }
    return NanosecondsPer(Clock::now() - start, kPageSteps);
}

}  // namespace

void MeasureHistory(Report& report) {
    const StepCost typed = TypedCharacters();
    const StepCost page = FullPages();
    const double copy = PageCopyNs();
    const std::string beside = Format("a copy of the page per step: 4000 B, %.0f ns", copy);
    report.push_back({"Undo history: a typed character's step (100,000 steps)",
                      Format("%.1f B, %.0f ns to record, %.0f ns to undo", typed.BytesPerStep, typed.StepNs,
                             typed.UndoNs),
                      beside});
    report.push_back({"Undo history: a step changing every cell of the page (2,000 steps)",
                      Format("%.0f B, %.0f ns to record, %.0f ns to undo", page.BytesPerStep, page.StepNs,
                             page.UndoNs),
                      beside});
    ClearHistory();
}

}  // namespace bench
