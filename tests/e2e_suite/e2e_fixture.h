// The fixture of the end-to-end scenarios: the built program in tmux, keys in
// as a terminal sends them, the screen out compared with golden files.
//
// Each scenario runs once per terminal mode (16 colours or 24-bit colour,
// TERM=tmux-256color or xterm-256color); all modes share one golden file,
// since the screen must come out the same in each.
//
// TESSELA_UPDATE_GOLDEN=1 writes the golden files from the screens as they
// are (in the first mode only; the other modes then compare against them).
// Look at every rewritten file before committing it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keys.h"
#include "screen.h"
#include "tmux_session.h"

namespace e2e {

extern const TerminalMode kTerminalModes[4];

class EndToEnd : public ::testing::TestWithParam<TerminalMode> {
protected:
    EndToEnd() : Keys(GetParam().XtermKeys) {}

    // Starts the program with its arguments and waits for the title screen.
    ::testing::AssertionResult StartEditor(const std::vector<std::string>& arguments = {});
    // Starts it and passes the title with a key.
    ::testing::AssertionResult StartPastTitle(const std::vector<std::string>& arguments = {});

    // Writes the keys (each a string of bytes) in one burst.
    template <typename... Parts>
    void Press(const Parts&... parts) {
        std::string bytes;
        (bytes.append(parts), ...);
        SendBytes(bytes);
    }
    void SendBytes(const std::string& bytes);

    // Waits until the screen equals the golden file tests/e2e/golden/NAME.txt.
    ::testing::AssertionResult Shows(const std::string& name);
    // Waits until row `row` shows `text` from column `column`.
    ::testing::AssertionResult ShowsText(int row, int column, const std::string& text);
    // In a window larger than the canvas: every cell outside it is still a
    // blank in the terminal's own colours, and the cursor stands inside it.
    ::testing::AssertionResult NothingOutsideCanvas();
    // Waits until the program has ended (its wrapper shell has noted how).
    ::testing::AssertionResult Ended();
    // Waits until the condition holds; what names it in the failure.
    ::testing::AssertionResult Eventually(const std::string& what, const std::function<bool()>& condition);

    // The screen now, with the work directory's path shown as
    // kWorkDirectoryPattern wherever it appears.
    Screen CurrentScreen();
    std::string WorkFile(const std::string& name) { return Tmux.WorkDirectory() + "/" + name; }
    // Waits until the work directory's file holds exactly these bytes.
    ::testing::AssertionResult FileHolds(const std::string& name, const std::string& bytes);

    TmuxSession Tmux;
    KeySet Keys;
};

void PrintTo(const TerminalMode& mode, std::ostream* out);

// How long a screen may take to appear.
int TimeoutMs();

}  // namespace e2e
