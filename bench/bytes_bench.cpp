// Bytes sent to the terminal per interaction: the editor runs a fixed key
// script; after each key the renderer brings its shadow screen up to date
// (16-colour and 24-bit) and ncurses is given the same display memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_backend.h"
#include "drawings.h"
#include "core/status_line.h"
#include "ncurses_screen.h"
#include "screen_check.h"
#include "pages/page_list.h"
#include "platform/display.h"
#include "platform/renderer.h"
#include "report.h"
#include "screen/video.h"

namespace bench {
namespace {

struct ByteCounts {
    size_t Ansi16 = 0;
    size_t TrueColor = 0;
    size_t Ncurses = 0;
    int RendererDifferences = 0;  // cells shown wrongly, summed over the screens
    int NcursesDifferences = 0;
};


// A drawing such as a caller's screen has: runs of shading, blocks and text
// in a handful of colours.
void DrawArt() {
    static const uint8_t kCharacters[] = {176, 177, 178, 219, 220, 223, 'W', 'i', 'l', 'd', 'C', 'a', 't', ' ', ' '};
    static const uint8_t kColors[] = {0x07, 0x0F, 0x1F, 0x0E, 0x4F, 0x0A, 0x09, 0x3B};
    Random random{12345};
    for (int row = 0; row <= kLastDrawingRow; ++row) {
        int column = 0;
        while (column < kScreenColumns) {
            const int length = 3 + static_cast<int>(random.Next() % 10);
            const uint8_t color = kColors[random.Next() % sizeof kColors];
            const uint8_t character = kCharacters[random.Next() % sizeof kCharacters];
            for (int i = 0; i < length && column < kScreenColumns; ++i, ++column)
                platform::DisplayMemory.Cells[row][column] = Cell{character, color};
        }
    }
    SaveScreen(*Editor.CurrentPage->Buffer);
}

void PlaceCursor(int row, int column) {
    Editor.CursorRow = row;
    Editor.CursorColumn = column;
    SetCursor(row, column);
    ShowPosition();
}

// Two pages that differ in every cell, character and colour; page 1 shown.
void DrawTwoDifferentPages() {
    ScreenPage* second = AppendPage();
    if (second == nullptr) return;
    Random random{777};
    ScreenImage& first = *Editor.FirstPage.Buffer;
    for (int row = 0; row <= kLastDrawingRow; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const uint8_t character = static_cast<uint8_t>(33 + random.Next() % 90);
            const uint8_t color = static_cast<uint8_t>(random.Next() % 128);
            first.Cells[row][column] = Cell{character, color};
            second->Buffer->Cells[row][column] = Cell{static_cast<uint8_t>(character + 1),
                                                      static_cast<uint8_t>((color + 1 + random.Next() % 126) % 128)};
        }
    }
    for (int row = 0; row <= kLastDrawingRow; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
            platform::DisplayMemory.Cells[row][column] = first.Cells[row][column];
    DrawStatusLine();
    PlaceCursor(0, 0);
}

// The bytes as text, control bytes spelt out (ESC as \e).
std::string Escaped(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        if (byte == 0x1b) text += "\\e";
        else if (byte < 32 || byte == 127) text += Format("\\x%02x", byte);
        else text += static_cast<char>(byte);
    }
    return text;
}

// Runs the editor past the title; `prepare` sets the scene, both sides show
// it (not counted), then every screen after each of the keys is counted.
ByteCounts MeasureBytes(const std::function<void()>& prepare, const std::vector<KeyCode>& keys) {
    NcursesScreen curses;
    ScreenCheck rendererScreen;
    ScreenCheck ncursesScreen;
    std::string cursesBytes;
    platform::TerminalScreen shown16;
    platform::TerminalScreen shown24;
    std::string out;
    ByteCounts counts;
    const bool dump = std::getenv("TESSELA_BENCH_DUMP") != nullptr;
    auto showBoth = [&](bool count) {
        out.clear();
        platform::RenderDisplay(shown16, platform::DisplayMemory, platform::HardwareCursor,
                                platform::ColorMode::Ansi16, out);
        const size_t ansi = out.size();
        rendererScreen.Feed(out);
        if (count && dump) std::fprintf(stderr, "  %s\n", Escaped(out).c_str());
        out.clear();
        platform::RenderDisplay(shown24, platform::DisplayMemory, platform::HardwareCursor,
                                platform::ColorMode::TrueColor, out);
        const size_t trueColor = out.size();
        cursesBytes.clear();
        const size_t ncurses = curses.Show(platform::DisplayMemory, platform::HardwareCursor, &cursesBytes);
        ncursesScreen.Feed(cursesBytes);
        counts.RendererDifferences += rendererScreen.Differences(platform::DisplayMemory, platform::HardwareCursor);
        counts.NcursesDifferences += ncursesScreen.Differences(platform::DisplayMemory, platform::HardwareCursor);
        if (!count) return;
        counts.Ansi16 += ansi;
        counts.TrueColor += trueColor;
        counts.Ncurses += ncurses;
    };
    bool pastTitle = false;
    bool counting = false;
    size_t next = 0;
    RunEditor(
        [&]() -> KeyCode {
            if (!pastTitle) {
                pastTitle = true;
                return ' ';
            }
            if (!counting) {
                prepare();
                showBoth(false);
                counting = true;
            }
            return next < keys.size() ? keys[next++] : 0;
        },
        [&] {
            if (counting) showBoth(true);
        });
    return counts;
}

std::vector<KeyCode> Repeat(KeyCode key, int times) { return std::vector<KeyCode>(times, key); }

}  // namespace

void MeasureScreenBytes(Report& report) {
    struct Scenario {
        const char* Name;
        std::function<void()> Prepare;
        std::vector<KeyCode> Keys;
    };
    std::vector<KeyCode> line;
    const char* text = "The quick brown fox jumps over the lazy dog. ";
    for (int i = 0; i < 80; ++i) line.push_back(static_cast<uint8_t>(text[i % 45]));
    std::vector<KeyCode> block{Key::AltB, Key::Space};
    for (KeyCode key : Repeat(Key::Right, 19)) block.push_back(key);
    for (KeyCode key : Repeat(Key::Down, 9)) block.push_back(key);

    const Scenario scenarios[] = {
        {"one typed character, with the position field", [] { DrawArt(); PlaceCursor(10, 20); }, {'x'}},
        {"one cursor move (Right)", [] { DrawArt(); PlaceCursor(10, 20); }, {Key::Right}},
        {"an 80-character line, typed", [] { DrawArt(); PlaceCursor(10, 0); }, line},
        {"page change (Ctrl-PgDn), every cell differs", [] { DrawTwoDifferentPages(); }, {Key::CtrlPgDn}},
        {"quick help opened and closed (ALT-H, ESC)", [] { DrawArt(); PlaceCursor(10, 20); }, {Key::AltH, Key::Esc}},
        {"a 20x10 block marked key by key (ALT-B, SPACE, 19 Right, 9 Down)",
         [] { DrawArt(); PlaceCursor(5, 10); }, block},
    };
    for (const Scenario& scenario : scenarios) {
        if (std::getenv("TESSELA_BENCH_DUMP") != nullptr) std::fprintf(stderr, "%s:\n", scenario.Name);
        const ByteCounts counts = MeasureBytes(scenario.Prepare, scenario.Keys);
        const size_t keyCount = scenario.Keys.size();
        std::string perKey;
        if (keyCount > 1)
            perKey = Format(" (%.1f B/key)", static_cast<double>(counts.Ansi16) / static_cast<double>(keyCount));
        std::string verdict = counts.Ansi16 <= counts.Ncurses ? "" : " **more than ncurses**";
        if (counts.RendererDifferences > 0)
            verdict += Format(" **%d cells shown wrongly**", counts.RendererDifferences);
        std::string theirs = Format("ncurses %zu B", counts.Ncurses);
        if (counts.NcursesDifferences > 0) theirs += Format(" (%d cells shown wrongly)", counts.NcursesDifferences);
        report.push_back({Format("Bytes: %s", scenario.Name),
                          Format("%zu B%s; 24-bit colour %zu B%s", counts.Ansi16, perKey.c_str(), counts.TrueColor,
                                 verdict.c_str()),
                          theirs, counts.RendererDifferences > 0});
    }
}

}  // namespace bench
