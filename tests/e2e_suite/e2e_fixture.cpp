#include "e2e_fixture.h"

#include "terminal_model.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace e2e {

const TerminalMode kTerminalModes[4] = {
    {"Tmux16", "tmux-256color", false, false},
    {"TmuxTrueColor", "tmux-256color", true, false},
    {"Xterm16", "xterm-256color", false, true},
    {"XtermTrueColor", "xterm-256color", true, true},
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 15;
constexpr int kSettleMs = 500;  // a screen unchanged this long counts as settled

bool Updating() {
    const char* value = std::getenv("TESSELA_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

std::string GoldenPath(const std::string& name) { return std::string(TESSELA_GOLDEN_DIR) + "/" + name + ".txt"; }

std::string RowText(const Screen& screen, int row) {
    std::string text;
    for (int column = 0; column < kColumns; ++column) text += screen.Glyphs[row][column];
    return text;
}

// The work directory's path, wherever a row shows it, as the pattern it was
// made from (the same length, so nothing moves).
Screen MaskWorkDirectory(Screen screen, const std::string& path) {
    if (path.size() != std::string(kWorkDirectoryPattern).size()) return screen;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column + static_cast<int>(path.size()) <= kColumns; ++column) {
            bool found = true;
            for (size_t i = 0; i < path.size() && found; ++i)
                found = screen.Glyphs[row][column + i] == std::string(1, path[i]);
            if (!found) continue;
            for (size_t i = 0; i < path.size(); ++i)
                screen.Glyphs[row][column + i] = std::string(1, kWorkDirectoryPattern[i]);
        }
    }
    return screen;
}

// Bytes as C escapes, for messages.
std::string Escaped(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        char escape[8];
        if (c == '\\') text += "\\\\";
        else if (c == '\n') text += "\\n\n";
        else if (c >= 32 && c < 127) text += static_cast<char>(c);
        else {
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            text += escape;
        }
    }
    return text;
}

}  // namespace

int TimeoutMs() {
    const char* value = std::getenv("TESSELA_E2E_TIMEOUT_MS");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : 10000;
}

Screen EndToEnd::CurrentScreen() {
    // The cursor and the text are read apart; read the state on both sides of
    // the text and take the screen only when they agree, so that a screen is
    // never paired with a cursor from another moment.
    for (;;) {
        const PaneState before = Tmux.State();
        const std::string capture = Tmux.Capture();
        const PaneState after = Tmux.State();
        if (before.CursorRow == after.CursorRow && before.CursorColumn == after.CursorColumn &&
            before.CursorVisible == after.CursorVisible)
            return MaskWorkDirectory(ParseCapture(capture, after), Tmux.WorkDirectory());
    }
}

::testing::AssertionResult EndToEnd::FileHolds(const std::string& name, const std::string& bytes) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs());
    std::string content;
    for (;;) {
        content = ReadWholeFile(WorkFile(name));
        if (content == bytes) return ::testing::AssertionSuccess();
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return ::testing::AssertionFailure() << name << " holds\n" << Escaped(content) << "\nnot\n" << Escaped(bytes);
}

::testing::AssertionResult EndToEnd::Eventually(const std::string& what, const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs());
    for (;;) {
        if (condition()) return ::testing::AssertionSuccess();
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return ::testing::AssertionFailure() << "not so after " << TimeoutMs() << " ms: " << what;
}

void EndToEnd::SendBytes(const std::string& bytes) { Tmux.Send(bytes); }

::testing::AssertionResult EndToEnd::StartEditor(const std::vector<std::string>& arguments) {
    std::string error;
    if (!Tmux.Start(TESSELA_BINARY, arguments, GetParam(), error)) return ::testing::AssertionFailure() << error;
    // Keys typed before the program has taken over the terminal would be
    // thrown away with the terminal's input; the title shows it has.
    return Shows("title");
}

::testing::AssertionResult EndToEnd::StartPastTitle(const std::vector<std::string>& arguments) {
    if (auto started = StartEditor(arguments); !started) return started;
    Press(" ");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EndToEnd::Shows(const std::string& name) {
    const std::string path = GoldenPath(name);
    const bool reference = std::string(GetParam().Name) == kTerminalModes[0].Name;
    if (Updating() && reference) {
        // Wait for the screen to settle, then write it down.
        Screen last = CurrentScreen();
        auto stableSince = Clock::now();
        const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs());
        while (Clock::now() < deadline &&
               Clock::now() - stableSince < std::chrono::milliseconds(kSettleMs)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            Screen now = CurrentScreen();
            if (!(now == last)) {
                last = now;
                stableSince = Clock::now();
            }
        }
        const std::string text = GoldenFileText(
            FormatScreen(last), name + ": written with TESSELA_UPDATE_GOLDEN=1; check it by eye against the design");
        const std::string temporary = path + ".tmp" + std::to_string(getpid());
        if (std::filesystem::exists(path) && ReadWholeFile(path) == text) return ::testing::AssertionSuccess();
        if (!WriteWholeFile(temporary, text)) return ::testing::AssertionFailure() << "cannot write " << path;
        std::filesystem::rename(temporary, path);
        std::printf("wrote %s\n", path.c_str());
        return ::testing::AssertionSuccess();
    }

    Screen expected;
    Legend legend;
    std::string error;
    const std::string golden = ReadWholeFile(path);
    if (golden.empty()) {
        return ::testing::AssertionFailure()
               << "no golden screen " << path << " (TESSELA_UPDATE_GOLDEN=1 writes it); the screen now:\n"
               << GoldenFileText(FormatScreen(CurrentScreen()), name);
    }
    if (!ParseGolden(golden, expected, legend, error))
        return ::testing::AssertionFailure() << path << ": " << error;

    Screen actual;
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs());
    for (;;) {
        actual = CurrentScreen();
        if (actual == expected) return ::testing::AssertionSuccess();
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return ::testing::AssertionFailure() << "the screen is not " << path << " after " << TimeoutMs() << " ms (mode "
                                         << GetParam().Name << ")\n"
                                         << SideBySide(expected, legend, actual);
}

::testing::AssertionResult EndToEnd::ShowsText(int row, int column, const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs());
    Screen actual;
    for (;;) {
        actual = CurrentScreen();
        std::string fromColumn;
        for (int c = column; c < kColumns; ++c) fromColumn += actual.Glyphs[row][c];
        if (fromColumn.rfind(text, 0) == 0) return ::testing::AssertionSuccess();
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    std::string rows;
    for (int r = 0; r < kRows; ++r) rows += (r == row ? "> |" : "  |") + RowText(actual, r) + "|\n";
    return ::testing::AssertionFailure() << "row " << row << " does not show \"" << text << "\" at column " << column
                                         << " after " << TimeoutMs() << " ms; the screen:\n"
                                         << rows;
}

::testing::AssertionResult EndToEnd::NothingOutsideCanvas() {
    const PaneState state = Tmux.State();
    const std::string written = WrittenOutsideCanvas(Tmux.Capture());
    if (!written.empty()) return ::testing::AssertionFailure() << "cells written outside the 80x25 canvas:\n" << written;
    if (Tmux.RecordOutput) {
        // What the pane has shown has reached the recording once it stops growing.
        std::string output = ReadWholeFile(Tmux.OutputFile());
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::string now = ReadWholeFile(Tmux.OutputFile());
            if (now == output) break;
            output = std::move(now);
        }
        const std::string erased = ModelWrittenOutsideCanvas(output, Tmux.Columns, Tmux.Rows);
        if (!erased.empty())
            return ::testing::AssertionFailure() << "the terminal model shows cells outside the 80x25 canvas:\n"
                                                 << erased;
    }
    if (state.CursorVisible && (state.CursorRow >= kRows || state.CursorColumn >= kColumns))
        return ::testing::AssertionFailure() << "the cursor stands outside the canvas at " << state.CursorRow << ","
                                             << state.CursorColumn;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EndToEnd::Ended() {
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs());
    while (!std::filesystem::exists(Tmux.EndedFile())) {
        if (Clock::now() >= deadline) return ::testing::AssertionFailure() << "the program has not ended";
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e

namespace e2e {

void PrintTo(const TerminalMode& mode, std::ostream* out) { *out << mode.Name; }

INSTANTIATE_TEST_SUITE_P(Terminals, EndToEnd, ::testing::ValuesIn(kTerminalModes),
                         [](const ::testing::TestParamInfo<TerminalMode>& info) { return std::string(info.param.Name); });

}  // namespace e2e
