// The drawing tools against the renderer: a flood fill of a whole page and a
// drag stroke of 200 pixel motions, each timed from the key (or the press)
// that starts it to the screen update after it (the undo step's recording
// included, the rendering not), beside the renderer's own time for one
// update of the whole screen. The goal: each within one screen update.
#include <algorithm>
#include <chrono>
#include <string>

#include "bench_backend.h"
#include "core/draw_modes.h"
#include "platform/display.h"
#include "platform/renderer.h"
#include "report.h"

namespace bench {
namespace {

constexpr int kFills = 60;
constexpr int kStrokes = 60;
constexpr int kMotions = 200;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The renderer bringing the whole screen up to date: every cell differs
// from what the terminal shows (two pictures in turn), 16 colours.
double FullUpdateMicroseconds() {
    static ScreenImage pictures[2];
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column) {
            pictures[0].Cells[row][column] = Cell{static_cast<uint8_t>('A' + (row + column) % 26),
                                                  static_cast<uint8_t>(1 + (row * 7 + column) % 0x7F)};
            pictures[1].Cells[row][column] = Cell{0xDB, static_cast<uint8_t>(0x10 + column % 15)};
        }
    platform::TerminalScreen shown;
    platform::HardwareCursorState cursor;
    std::string sink;
    platform::RenderDisplay(shown, pictures[1], cursor, platform::ColorMode::Ansi16, sink);
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        sink.clear();
        const auto start = Clock::now();
        platform::RenderDisplay(shown, pictures[i % 2], cursor, platform::ColorMode::Ansi16, sink);
        times.push_back(Microseconds(Clock::now() - start));
    }
    return Median(times);
}

// Times the keys a script marks: from the marked key's return to the next
// screen update. Each entry of the script is a key, or a mouse report.
struct ScriptKey {
    KeyCode Key;
    MouseEvent Mouse;
    bool Timed;  // the clock starts when this key is handed over
};

std::vector<double> TimeScript(const std::vector<ScriptKey>& script) {
    std::vector<double> times;
    size_t next = 0;
    bool running = false;
    Clock::time_point start;
    RunEditor(
        [&]() -> KeyCode {
            if (next >= script.size()) return 0;
            const ScriptKey& key = script[next++];
            if (key.Key == Key::Mouse) mouse = key.Mouse;
            if (key.Timed) {
                running = true;
                start = Clock::now();
            }
            return key.Key;
        },
        [&] {
            if (!running) return;
            // A stroke's own reads bring the screen up to date too: the clock
            // runs on to the update after the release.
            if (next < script.size() && script[next - 1].Key == Key::Mouse &&
                script[next - 1].Mouse.Action != MouseAction::Release)
                return;
            running = false;
            times.push_back(Microseconds(Clock::now() - start));
        });
    return times;
}

ScriptKey Plain(KeyCode key, bool timed = false) { return {key, {}, timed}; }
ScriptKey Pointer(MouseAction action, int button, int row, int column, bool timed = false) {
    MouseEvent event;
    event.Action = action;
    event.Button = button;
    event.Row = row;
    event.Column = column;
    return {Key::Mouse, event, timed};
}

// ALT-F on a page of one character, with another character: every one of
// the 1,920 cells changes, each time.
double FillMicroseconds() {
    std::vector<ScriptKey> script{Plain(' ')};
    for (int i = 0; i < kFills; ++i) {
        script.push_back(Plain(Key::AltF));
        script.push_back(Plain(i % 2 == 0 ? 'X' : 'O', true));
    }
    return Median(TimeScript(script));
}

// Pixels on, then strokes of a press, 200 drag motions zigzagging down and
// across the page (each a new cell) and the release.
double StrokeMicroseconds() {
    std::vector<ScriptKey> script{Plain(' '), Plain(Key::AltV)};
    for (int stroke = 0; stroke < kStrokes; ++stroke) {
        const int button = stroke % 2 == 0 ? 0 : 2;  // set, then clear
        script.push_back(Pointer(MouseAction::Press, button, 0, 0, true));
        int row = 0, column = 0;
        for (int motion = 0; motion < kMotions; ++motion) {
            column = (column + 1) % kScreenColumns;
            row = (motion / 8) % (kLastDrawingRow + 1);
            script.push_back(Pointer(MouseAction::Drag, button, row, column));
        }
        script.push_back(Pointer(MouseAction::Release, button, row, column));
    }
    return Median(TimeScript(script));
}

}  // namespace

void MeasureDrawing(Report& report) {
    const double update = FullUpdateMicroseconds();
    const double fill = FillMicroseconds();
    const double stroke = StrokeMicroseconds();
    report.push_back({"Drawing: flood fill of a whole page (1,920 cells, one undo step)",
                      Format("%.0f us (%.2fx one screen update)", fill, fill / update),
                      Format("renderer, one update of the whole screen: %.0f us", update)});
    report.push_back({"Drawing: a drag stroke of 200 pixel motions (one undo step)",
                      Format("%.0f us the stroke (%.2fx one screen update), %.1f us a motion", stroke,
                             stroke / update, stroke / kMotions),
                      Format("renderer, one update of the whole screen: %.0f us", update)});
}

}  // namespace bench
