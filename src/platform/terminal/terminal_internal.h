// Inside the terminal backend: what the display and the keyboard halves share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/narrow_glyphs.h"

#include "platform/key_decoder.h"

namespace platform::terminal {

// The terminal's bytes not yet made into keys (terminal_keyboard.cpp); the
// start-up answers and the terminfo key strings go through it too.
extern KeyDecoder Decoder;

// The window is smaller than the 80x25 canvas (keys are dropped meanwhile).
bool WindowTooSmall();

// Take note of a change of window size / of being continued after a stop;
// the next update repaints everything.
void TakeResize();
void TakeContinue();

// Reads the key strings of the terminal's terminfo entry (TERM) into the key
// decoder. Called once, before raw mode.
void LoadTerminalKeys();

// What TERM's terminfo entry says beyond the keys.
struct TerminfoFacts {
    bool Found = false;           // TERM has an entry
    bool CursorAddress = false;   // it can put the cursor anywhere (cup)
    std::string LineDrawingPairs; // acsc: VT100 line-drawing letters and the terminal's bytes for them
    std::string LineDrawingOn;    // smacs
    std::string LineDrawingOff;   // rmacs
};
TerminfoFacts ReadTerminfoFacts();

// A terminal that cannot show a full screen: TERM=dumb, or an entry without
// cursor addressing. An unknown TERM is given the benefit of the doubt.
bool CannotShowFullScreen(std::string_view term, const TerminfoFacts& facts);

// Whether the terminal takes a window title (OSC 2) and a title stack: not
// the Linux console, the BSD consoles, VT-series terminals, a dumb one, or a
// TERM that terminfo does not know.
bool TakesWindowTitle(std::string_view term, const TerminfoFacts& facts);

// Sets how the keyboard takes characters beyond ASCII: the locale's 8-bit
// set (nullptr: UTF-8) and ALT as bit 7 (--meta 8bit). Called once at start.
void SetKeyCharacters(const ByteCharset* charset, bool metaEightBit);

// Inside tmux or GNU screen (TMUX or STY in the environment), where "Meta
// sends ESC" cannot reach the terminal outside.
bool InsideMultiplexer();

// The word to the user when ALT seems to arrive as accented letters.
constexpr const char* kEightBitMetaNotice = "ALT Keys Arrive As Accented Letters? Start With --meta 8bit";

// Forgets bytes typed but not yet decoded (coming back from a child process).
void DiscardPendingKeys();

// Waits up to timeoutMs for bytes from the terminal and hands what came to
// the key decoder; false when the terminal has gone.
bool ReadTerminalFor(int timeoutMs);

// Moves every key the decoder can give now into the keys that WaitForKey
// returns first.
void HoldDecodedKeys();

// Milliseconds of the steady clock.
int64_t NowMs();

// Sends the start-up questions (platform/terminal_reports.cpp) and waits
// until the terminal has answered them all, or kAnswerWaitMs at most; keys
// typed meanwhile are kept. Answers that come later are taken as they come.
void AskTerminal();

// Acts on the terminal's reports the key decoder has taken out of the input;
// true when the answer to the last start-up question was among them.
bool TakeReports();

// The terminal said it has 24-bit colour: the colours switch to the exact VGA
// ones if the decision made at start-up allows it (the next update repaints).
void TakeTrueColorAnswer();

}  // namespace platform::terminal
