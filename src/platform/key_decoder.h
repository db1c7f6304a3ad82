// Turns the bytes a terminal sends for its keys into the PC's KeyCodes. It is
// a pure function of the byte stream and the clock: the terminal backend feeds
// it what it reads and asks for keys; tests and the fuzzer do the same without
// a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/narrow_glyphs.h"
#include "shared/types.h"

namespace platform {

// How long an ESC waits for the rest of a key sequence before it counts as the
// Escape key. A terminal writes a key's sequence in one go, so on a local
// terminal it arrives in one read and over a network within a few
// milliseconds; 30 ms covers that, and is still well under the time between
// two keystrokes of a fast typist (about 60 ms), so ESC followed by a letter
// is seldom taken for ALT and that letter, and Escape answers without a felt
// delay.
constexpr int kEscapeTimeoutMs = 30;

// ESC pressed twice and then a key, each within this time of the one before,
// is ALT and that key (for terminals that send no ALT); each ESC is the
// Escape key all the same.
constexpr int kEscapeEscapeMs = 2000;

// PC scan-code based codes beyond the named Key constants: the modified
// function and cursor keys, as the PC keyboard gives them.
namespace PcKey {
constexpr KeyCode CtrlTwo = 259;      // Ctrl-2 / Ctrl-Space: the NUL character
constexpr KeyCode AltMinus = 386;
constexpr KeyCode AltEquals = 387;
constexpr KeyCode ShiftF1 = 340;      // Shift-F1 to Shift-F10: 340-349
constexpr KeyCode CtrlF1 = 350;       // Ctrl-F1 to Ctrl-F10: 350-359
}  // namespace PcKey

// The ALT-letter code of a letter in either case (ALT-W 273, ALT-B 304), or 0.
KeyCode AltLetterKey(char letter);

// The key of ALT and a printable character, as ESC and the character gives
// it: ALT and a letter, ALT-1 to ALT-0 as ALT-F1 to ALT-F10, ALT-minus,
// ALT-equals; 0 for the others.
KeyCode AltKeyOf(char character);

struct KeyDecoder {
    // Hands over bytes read from the terminal at time nowMs (milliseconds of a
    // steady clock).
    void Feed(std::string_view bytes, int64_t nowMs);

    // The next complete key, or 0 when none is complete yet. A sequence still
    // open when kEscapeTimeoutMs have passed since its last byte is decided
    // then: a lone ESC is Escape, anything else broken is dropped whole. The
    // timeout counts only while no byte waits unread, so when DecisionDue says
    // so the caller first reads what input is already there.
    KeyCode Next(int64_t nowMs);

    // True when Next, asked now, would decide an open sequence by the clock:
    // no complete key comes before it, and its time is up. Bytes of it that
    // the terminal has sent but nobody has read yet must be fed first, or a
    // sequence cut between two reads would be judged without its rest.
    bool DecisionDue(int64_t nowMs) const;

    // When Next must be asked again even if no byte arrives (the time a
    // waiting sequence times out), or -1 when nothing waits.
    int64_t Deadline() const;

    // A key string of the terminal's own description (terminfo) beyond the
    // common forms; only strings that start with ESC are taken.
    void AddKeyString(std::string_view bytes, KeyCode key);

    // Forgets bytes not yet decoded.
    void Clear() {
        Pending.clear();
        Skipping = false;
        SkippingString = false;
        EscapeRun = 0;
    }

    // True once after a typed character that the PC set lacks was dropped:
    // the bell is due, once a paste (the bytes that come without a pause of
    // kEscapeTimeoutMs, or while earlier ones wait undecoded).
    bool TakeBell() {
        const bool due = BellDue;
        BellDue = false;
        return due;
    }

    // How characters beyond ASCII arrive: UTF-8 (nullptr), or one byte each
    // in this 8-bit set (the locale's). Owned by the caller.
    const ByteCharset* Charset = nullptr;
    // ALT and a key arrive as the key's character with bit 7 set (U+00A0 to
    // U+00FF), as a stock xterm sends them behind tmux or GNU screen: such a
    // character is ALT and its low seven bits (--meta 8bit)...
    bool MetaEightBit = false;
    // ...except while an entry field reads its keys: there it is the character.
    bool TextEntry = false;
    // With MetaEightBit off, a letter with bit 7 set (U+00C1-U+00DA,
    // U+00E1-U+00FA) came on its own, as ALT and a letter does in a stock
    // xterm behind a multiplexer; the backend may tell the user of --meta.
    bool EightBitLetterAlone = false;

    MouseEvent LastMouse;        // the report of the last Key::Mouse that Next gave
    std::string Pending;         // bytes received, not yet decoded
    int64_t LastByteTime = 0;    // when the last byte arrived
    bool Skipping = false;       // dropping the rest of an overlong sequence
    bool SkippingString = false; // dropping the rest of an overlong device string
    // The terminal's reports (answers to DECRQSS and XTGETTCAP requests, the
    // device attributes), whole, in the order they came; the backend takes
    // them out. They never arrive as keys.
    std::vector<std::string> Reports;
    std::vector<std::pair<std::string, KeyCode>> KeyStrings;  // from AddKeyString
    bool BellDue = false;        // a character was dropped and the bell not yet taken
    bool BellGiven = false;      // the bell was due already in this paste
    int EscapeRun = 0;           // Escape keys given in a row, each in time after the one before
    int64_t EscapeTime = 0;      // when the last of them came

private:
    // What a decoding saw besides its key, when asked (not in a trial run).
    struct Sinks {
        std::vector<std::string>* Reports;  // the terminal's reports
        MouseEvent* Mouse;                   // a mouse report's event
        bool Dropped = false;                // a typed character the PC set lacks was dropped
        char32_t Character = 0;              // the character the key came from, if it did
    };

    // Decodes from the front of bytes (moving past what it takes) up to the
    // first key, or until the bytes end or stop at an open sequence (0).
    // final: the timeout has passed, so an open sequence is decided.
    KeyCode Decode(std::string_view& bytes, bool& skipping, bool& skippingString, bool final, Sinks* sinks) const;
    // ESC ESC and a key: the key with ALT.
    KeyCode AfterEscapes(KeyCode key);
};

}  // namespace platform
