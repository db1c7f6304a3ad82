// The key decoder: terminal bytes in, KeyCodes out, with the clock.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

using platform::KeyDecoder;
using platform::kEscapeTimeoutMs;

namespace {

// Every key the decoder gives for the bytes: those complete at once, then
// those decided when the escape timeout has passed.
std::vector<KeyCode> Decode(KeyDecoder& decoder, const std::string& bytes, int64_t now = 1000) {
    decoder.Feed(bytes, now);
    std::vector<KeyCode> keys;
    while (KeyCode key = decoder.Next(now)) keys.push_back(key);
    while (KeyCode key = decoder.Next(now + kEscapeTimeoutMs)) keys.push_back(key);
    return keys;
}

std::vector<KeyCode> Decode(const std::string& bytes) {
    KeyDecoder decoder;
    return Decode(decoder, bytes);
}

struct Case {
    std::string Bytes;
    std::vector<KeyCode> Keys;
};

const Case Cases[] = {
    // single bytes
    {"a", {'a'}}, {"Z~", {'Z', '~'}}, {"\r", {Key::Enter}}, {"\n", {Key::CtrlEnter}}, {"\t", {Key::Tab}},
    {"\x7f", {Key::Backspace}}, {"\b", {Key::Backspace}}, {"\x03\x1a\x1c", {3, 26, 28}},
    // ESC alone, ALT and letters in either case, ALT and digits
    {"\x1b", {Key::Esc}}, {"\x1bw", {Key::AltW}}, {"\x1b" "B", {Key::AltB}}, {"\x1bq", {Key::AltQ}},
    {"\x1bm", {Key::AltM}}, {"\x1bZ", {Key::AltZ}}, {"\x1bO", {Key::AltO}}, {"\x1b[", {}},
    {"\x1b" "1", {Key::AltF1}}, {"\x1b" "9", {Key::AltF1 + 8}}, {"\x1b" "0", {Key::AltF10}},
    {"\x1b\t", {Key::ShiftTab}}, {"\x1b\x1b", {Key::Esc, Key::Esc}}, {"\x1b\x1bx", {Key::Esc, Key::AltX}},
    {"\x1b!", {}}, {"\x1b\x7f", {}},
    // cursor keys: CSI, SS3, VT220, rxvt
    {"\x1b[A\x1b[B\x1b[C\x1b[D", {Key::Up, Key::Down, Key::Right, Key::Left}},
    {"\x1bOA\x1bOB\x1bOC\x1bOD", {Key::Up, Key::Down, Key::Right, Key::Left}},
    {"\x1b[H\x1b[F\x1bOH\x1bOF", {Key::Home, Key::End, Key::Home, Key::End}},
    {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {Key::Home, Key::End, Key::Home, Key::End}},
    {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Key::Ins, Key::Del, Key::PgUp, Key::PgDn}},
    {"\x1b[a\x1b[d", {Key::Up, Key::Left}},
    // F-keys: SS3, VT220, Linux console
    {"\x1bOP\x1bOQ\x1bOR\x1bOS", {Key::F1, Key::F2, Key::F3, Key::F4}},
    {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5}},
    {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {Key::F6, Key::F7, Key::F8, Key::F9, Key::F10}},
    {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5}},
    // ALT-F1 to ALT-F10: xterm, and ESC before the plain sequence
    {"\x1b[1;3P\x1b[1;3S", {Key::AltF1, Key::AltF1 + 3}},
    {"\x1b[15;3~\x1b[21;3~", {Key::AltF1 + 4, Key::AltF10}},
    {"\x1b\x1bOP\x1b\x1b[11~\x1b\x1b[21~", {Key::AltF1, Key::AltF1, Key::AltF10}},
    {"\x1bO3P", {Key::AltF1}},
    // Ctrl-PgUp, Ctrl-PgDn, Ctrl-End: xterm and rxvt
    {"\x1b[5;5~\x1b[6;5~\x1b[1;5F", {Key::CtrlPgUp, Key::CtrlPgDn, Key::CtrlEnd}},
    {"\x1b[5^\x1b[6^\x1b[8^", {Key::CtrlPgUp, Key::CtrlPgDn, Key::CtrlEnd}},
    {"\x1b[4;5~", {Key::CtrlEnd}},
    // other modified keys as the PC gives them; Shift alone changes nothing
    {"\x1b[1;2A\x1b[5$\x1b[1;5D\x1b[1;3H", {Key::Up, Key::PgUp, 371, 407}},
    {"\x1b[1;2P\x1b[1;5P\x1b[11^", {340, 350, 350}},
    {"\x1b[Z", {Key::ShiftTab}},
    // keypad in application mode
    {"\x1bOM\x1bOp\x1bOy\x1bOk", {Key::Enter, '0', '9', '+'}},
    // unknown and broken sequences are dropped whole
    {"\x1b[99~x", {'x'}}, {"\x1b[1;5X", {}}, {"\x1b[<0;12;5M", {Key::Mouse}}, {"\x1b[?1;2c", {}}, {"\x1b[200~", {}},
    {"\x1b[1;", {}}, {"\x1b[15", {}}, {"\x1b[1\x1b[A", {Key::Up}}, {"\x1b[1\rq", {Key::Enter, 'q'}},
    {"\x1bOz", {}}, {"\x1b[[Z", {}}, {"\x1b[>1;2 q", {}},
    {"\x1b[111111111111111111111111111111111111111111~a", {'a'}},
    // UTF-8: characters of code page 437 arrive as their codes, others are dropped
    {"\xc3\xa9", {130}}, {"\xe2\x96\x91", {176}}, {"\xe2\x94\x8c", {218}}, {"\xc2\xa0", {255}},
    {"\xce\xb2", {225}}, {"\xe2\x82\xac", {}}, {"\xf0\x9f\x98\x80", {}}, {"\xe2\x96", {}},
    {"\x80q", {'q'}}, {"\xc3q", {'q'}}, {"\xe0\x80\x80", {}}, {"\xed\xa0\x80", {}}, {"\xff", {}},
    {"\x1b\xc3\xa9", {}},
    // the terminal's answers to the start-up questions are never keys (xterm's
    // answers as it sends them; ST as ESC \ or BEL; one too long for a report;
    // one cut short, then a key); ESC P and anything else is ALT-P
    {"\x1bP1$r2 q\x1b\\\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28cx", {'x'}},
    {"\x1bP1+r524742=382F382F38\x07" "a\x1bP0+r\x1b\\", {'a'}}, {"\x1b[?6c", {}},
    {"\x1bP1+r" + std::string(300, 'A') + "\x1b\\z", {'z'}},
    {"\x1bP1+r5247", {}}, {"\x1bP1$r2 q\x1b[A", {Key::Up}}, {"\x1bP0$", {}},
    {"\x1bP", {Key::AltP}}, {"\x1bPq", {Key::AltP, 'q'}}, {"\x1bP1q", {Key::AltP, '1', 'q'}},
    {"\x1bP1", {Key::AltP, '1'}}, {"\x1bp1$r", {Key::AltP, '1', '$', 'r'}},
};

}  // namespace

TEST(KeyDecoder, SequencesGiveTheirKeys) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Bytes)));
        EXPECT_EQ(Decode(c.Bytes), c.Keys);
    }
}

TEST(KeyDecoder, SequencesSplitAcrossReadsGiveTheSameKeys) {
    for (const Case& c : Cases) {
        const std::string bytes = c.Bytes;
        SCOPED_TRACE(testing::PrintToString(bytes));
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            KeyDecoder decoder;
            std::vector<KeyCode> keys;
            // The second part comes just inside the timeout.
            decoder.Feed(bytes.substr(0, cut), 0);
            while (KeyCode key = decoder.Next(kEscapeTimeoutMs - 1)) keys.push_back(key);
            for (KeyCode key : Decode(decoder, bytes.substr(cut), kEscapeTimeoutMs - 1)) keys.push_back(key);
            EXPECT_EQ(keys, c.Keys) << "cut after " << cut;
        }
    }
}

TEST(KeyDecoder, TerminalReportsAreKeptWholeInTheirOrder) {
    const std::string style = "\x1bP1$r2 q\x1b\\", colors = "\x1bP1$r0;48:2::1:2:3m\x07",
                      attributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
    const std::string bytes = "a" + style + "b" + colors + attributes + "\x1b[A";
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        KeyDecoder decoder;
        std::vector<KeyCode> keys;
        decoder.Feed(bytes.substr(0, cut), 0);
        while (KeyCode key = decoder.Next(kEscapeTimeoutMs - 1)) keys.push_back(key);
        for (KeyCode key : Decode(decoder, bytes.substr(cut), kEscapeTimeoutMs - 1)) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<KeyCode>{'a', 'b', Key::Up}));
        EXPECT_EQ(decoder.Reports, (std::vector<std::string>{style, colors, attributes}));
    }
}

// The editor is slow to come back for the rest of a sequence (a large block
// redrawn per key), so the clock is long past the timeout when it does; but
// the rest has been sent and waits unread. Asked first, the decoder says a
// decision is due, the reader feeds what is waiting, and the key comes whole.
TEST(KeyDecoder, ASequenceWhoseRestWaitsUnreadIsNotCutByTheTimeout) {
    const int64_t late = 100 * kEscapeTimeoutMs;
    for (const Case& c : Cases) {
        const std::string bytes = c.Bytes;
        SCOPED_TRACE(testing::PrintToString(bytes));
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            KeyDecoder decoder;
            std::vector<KeyCode> keys;
            decoder.Feed(bytes.substr(0, cut), 0);
            bool restRead = false;
            for (;;) {
                if (!restRead && decoder.DecisionDue(late)) {
                    decoder.Feed(bytes.substr(cut), late);
                    restRead = true;
                }
                const KeyCode key = decoder.Next(late);
                if (key == 0) break;
                keys.push_back(key);
            }
            if (!restRead) decoder.Feed(bytes.substr(cut), late);  // no decision was due: read in turn
            for (KeyCode key : Decode(decoder, "", late)) keys.push_back(key);
            EXPECT_EQ(keys, c.Keys) << "cut after " << cut;
        }
    }
}

// A decision is due only for an open sequence at the front, once its time is
// up: not while a complete key comes first, not for what is dropped anyway.
TEST(KeyDecoder, ADecisionIsDueForAnOpenSequenceWhoseTimeIsUp) {
    struct DueCase {
        const char* Bytes;
        int64_t Waited;  // ms since the last byte
        bool Due;
    };
    const DueCase cases[] = {
        {"", 1000, false},
        {"\x1b", kEscapeTimeoutMs - 1, false},
        {"\x1b", kEscapeTimeoutMs, true},
        {"\x1b[1;", kEscapeTimeoutMs, true},
        {"\x1b\x1b", kEscapeTimeoutMs, true},
        {"\xe2\x96", kEscapeTimeoutMs, true},             // half a UTF-8 character
        {"\x1b[O", kEscapeTimeoutMs, true},              // the start of the terminal's own key string
        {"a\x1b", kEscapeTimeoutMs, false},              // 'a' comes first
        {"\x1b[A", 1000, false},                         // complete
        {"\x1b[99~\x1b[", kEscapeTimeoutMs, true},       // dropped, then open
        {"\x1b[99~", 1000, false},                       // dropped whole: nothing is open
        {"\x1b[111111111111111111111111111111111111111", 1000, true},   // overlong: its rest is skipped
        {"\x1b[111111111111111111111111111111111111111~", 1000, false}, // overlong, ended
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Bytes)));
        KeyDecoder decoder;
        decoder.AddKeyString("\x1b[OZ", Key::F1);
        decoder.Feed(c.Bytes, 500);
        EXPECT_EQ(decoder.DecisionDue(500 + c.Waited), c.Due);
    }
    // After the keys before it are taken, the open sequence behind them is due.
    KeyDecoder decoder;
    decoder.Feed("ab\x1b[", 0);
    EXPECT_FALSE(decoder.DecisionDue(1000));
    EXPECT_EQ(decoder.Next(0), 'a');
    EXPECT_EQ(decoder.Next(0), 'b');
    EXPECT_TRUE(decoder.DecisionDue(1000));
    decoder.Feed("B", 1000);
    EXPECT_FALSE(decoder.DecisionDue(1000));
    EXPECT_EQ(decoder.Next(1000), Key::Down);
}

TEST(KeyDecoder, NulIsThePcsCtrlTwo) {
    EXPECT_EQ(Decode(std::string(1, '\0')), std::vector<KeyCode>{platform::PcKey::CtrlTwo});
}

TEST(KeyDecoder, EscapeWaitsForTheTimeoutThenIsEscape) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.Deadline(), -1);
    decoder.Feed("\x1b", 100);
    EXPECT_EQ(decoder.Next(100), 0);
    EXPECT_EQ(decoder.Deadline(), 100 + kEscapeTimeoutMs);
    EXPECT_EQ(decoder.Next(100 + kEscapeTimeoutMs - 1), 0);
    EXPECT_EQ(decoder.Next(100 + kEscapeTimeoutMs), Key::Esc);
    EXPECT_EQ(decoder.Deadline(), -1);

    // The rest of a sequence that comes after the timeout is typing.
    decoder.Feed("\x1b", 200);
    EXPECT_EQ(decoder.Next(200 + kEscapeTimeoutMs), Key::Esc);
    decoder.Feed("[A", 300);
    EXPECT_EQ(decoder.Next(300), '[');
    EXPECT_EQ(decoder.Next(300), 'A');

    // Each byte restarts the wait: a slow sequence still arrives whole.
    decoder.Feed("\x1b", 400);
    decoder.Feed("[", 420);
    decoder.Feed("1", 440);
    EXPECT_EQ(decoder.Next(460), 0);
    decoder.Feed("~", 460);
    EXPECT_EQ(decoder.Next(460), Key::Home);
}

TEST(KeyDecoder, KeysTypedAheadComeOneAtATime) {
    KeyDecoder decoder;
    decoder.Feed("ab\x1b[Ac", 0);
    EXPECT_EQ(decoder.Next(0), 'a');
    EXPECT_EQ(decoder.Next(0), 'b');
    EXPECT_EQ(decoder.Next(0), Key::Up);
    EXPECT_EQ(decoder.Next(0), 'c');
    EXPECT_EQ(decoder.Next(0), 0);
}

TEST(KeyDecoder, TerminfoKeyStringsComeFirst) {
    KeyDecoder decoder;
    decoder.AddKeyString("\x1b[OZ", Key::F1);     // a terminal's own F1
    decoder.AddKeyString("\x1b[11~", Key::F10);   // overrides the common form
    decoder.AddKeyString("q", Key::F2);          // not an escape sequence: ignored
    EXPECT_EQ(Decode(decoder, "\x1b[OZ\x1b[11~q"), (std::vector<KeyCode>{Key::F1, Key::F10, 'q'}));
    // A prefix of a key string waits for the rest, then falls back.
    EXPECT_EQ(Decode(decoder, "\x1b[O"), std::vector<KeyCode>{});
}

TEST(KeyDecoder, AltLettersFollowThePcScanCodes) {
    const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int firstCodes[] = {Key::AltQ, Key::AltA, Key::AltZ};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; rows[row][i] != '\0'; ++i) {
            EXPECT_EQ(platform::AltLetterKey(rows[row][i]), firstCodes[row] + i) << rows[row][i];
            EXPECT_EQ(Decode(std::string("\x1b") + static_cast<char>(rows[row][i] - 32)),
                      std::vector<KeyCode>{firstCodes[row] + i});
        }
}

// Whatever arrives, no key is 0, each is a character or a PC key code, and
// nothing is left waiting once the timeout has passed.
TEST(KeyDecoder, AnyBytesGiveOnlyValidKeys) {
    std::mt19937 random(7);
    const std::string alphabet = "\x1b\x1b\x1b[[OO0123456789;;~^$@ABCDHFPSZabdjy<<MMm\r\x7f\x80\xc3\xa9\xe2\x96\x91\xf0";
    for (int round = 0; round < 4000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        KeyDecoder decoder;
        for (KeyCode key : Decode(decoder, bytes)) {
            EXPECT_TRUE((key >= 1 && key <= 255) || (key >= 259 && key <= 419) || key == Key::Mouse) << key;
            if (key == Key::Mouse) {
                EXPECT_GE(decoder.LastMouse.Row, 0);
                EXPECT_GE(decoder.LastMouse.Column, 0);
            }
        }
        EXPECT_TRUE(decoder.Pending.empty()) << testing::PrintToString(bytes);
    }
}

namespace {

struct MouseCase {
    const char* Name;
    std::string Bytes;
    MouseEvent Event;
};

MouseEvent Event(MouseAction action, int button, int row, int column, int modifiers = 0) {
    return MouseEvent{action, button, row, column, modifiers};
}

// The X10 form: ESC [ M and three bytes, each the value plus 32.
std::string X10(int b, int x, int y) {
    return std::string("\x1b[M") + static_cast<char>(b + 32) + static_cast<char>(x + 32) + static_cast<char>(y + 32);
}

const MouseCase MouseCases[] = {
    {"SGR left press", "\x1b[<0;1;1M", Event(MouseAction::Press, 0, 0, 0)},
    {"SGR left release", "\x1b[<0;80;25m", Event(MouseAction::Release, 0, 24, 79)},
    {"SGR right press", "\x1b[<2;10;5M", Event(MouseAction::Press, 2, 4, 9)},
    {"SGR middle press", "\x1b[<1;3;4M", Event(MouseAction::Press, 1, 3, 2)},
    {"SGR left drag", "\x1b[<32;41;13M", Event(MouseAction::Drag, 0, 12, 40)},
    {"SGR right drag", "\x1b[<34;2;2M", Event(MouseAction::Drag, 2, 1, 1)},
    {"SGR wheel up", "\x1b[<64;5;6M", Event(MouseAction::WheelUp, -1, 5, 4)},
    {"SGR wheel down", "\x1b[<65;5;6M", Event(MouseAction::WheelDown, -1, 5, 4)},
    {"SGR shift click", "\x1b[<4;1;1M", Event(MouseAction::Press, 0, 0, 0, 1)},
    {"SGR alt click", "\x1b[<8;1;1M", Event(MouseAction::Press, 0, 0, 0, 2)},
    {"SGR ctrl click", "\x1b[<16;1;1M", Event(MouseAction::Press, 0, 0, 0, 4)},
    {"SGR ctrl-shift drag", "\x1b[<52;1;1M", Event(MouseAction::Drag, 0, 0, 0, 5)},
    {"SGR beyond 223", "\x1b[<0;300;240M", Event(MouseAction::Press, 0, 239, 299)},
    {"X10 left press", X10(0, 1, 1), Event(MouseAction::Press, 0, 0, 0)},
    {"X10 release", X10(3, 10, 20), Event(MouseAction::Release, -1, 19, 9)},
    {"X10 drag", X10(32, 80, 25), Event(MouseAction::Drag, 0, 24, 79)},
    {"X10 wheel down", X10(65, 2, 3), Event(MouseAction::WheelDown, -1, 2, 1)},
    {"X10 ctrl right press", X10(18, 100, 200), Event(MouseAction::Press, 2, 199, 99, 4)},
};

// Reports the editor has no use for are swallowed whole.
const Case DroppedMouseReports[] = {
    {"\x1b[<35;10;10M", {}},          // motion with no button held
    {"\x1b[<66;10;10M", {}},          // the wheel tilted sideways
    {"\x1b[<0;0;0M", {}},             // no such cell
    {"\x1b[<0;1M", {}},               // a coordinate missing
    {"\x1b[<0;1;1;1M", {}},           // one too many
    {"\x1b[<0;1;1X" "a", {'a'}},      // not a report: dropped, the next key stands
    {"\x1b[<128;1;1M", {}},           // an extra button
};

}  // namespace

TEST(KeyDecoderMouse, ReportsGiveTheMouseKeyAndTheirEvent) {
    for (const MouseCase& c : MouseCases) {
        SCOPED_TRACE(c.Name);
        KeyDecoder decoder;
        EXPECT_EQ(Decode(decoder, c.Bytes + "x"), (std::vector<KeyCode>{Key::Mouse, 'x'}));
        EXPECT_EQ(decoder.LastMouse, c.Event);
        // Cut anywhere, inside the timeout, the report is the same.
        for (size_t cut = 1; cut < c.Bytes.size(); ++cut) {
            KeyDecoder split;
            split.Feed(c.Bytes.substr(0, cut), 0);
            EXPECT_EQ(split.Next(kEscapeTimeoutMs - 1), 0) << "cut after " << cut;
            split.Feed(c.Bytes.substr(cut), kEscapeTimeoutMs - 1);
            EXPECT_EQ(split.Next(kEscapeTimeoutMs - 1), Key::Mouse) << "cut after " << cut;
            EXPECT_EQ(split.LastMouse, c.Event) << "cut after " << cut;
        }
    }
}

TEST(KeyDecoderMouse, ReportsOfNoUseAreSwallowedWhole) {
    for (const Case& c : DroppedMouseReports) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Bytes)));
        EXPECT_EQ(Decode(c.Bytes), c.Keys);
    }
}

TEST(KeyDecoderMouse, AReportCutAtTheTimeoutLeaksNoByte) {
    // What came of a report is dropped at the timeout; nothing becomes a
    // character. (The terminal reads what is waiting before it lets the
    // timeout decide, so a report is cut here only when its rest is late.)
    for (const std::string& bytes : {X10(0, 65, 66), std::string("\x1b[<0;65;66M")}) {
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            KeyDecoder decoder;
            decoder.Feed(bytes.substr(0, cut), 0);
            EXPECT_EQ(decoder.Next(kEscapeTimeoutMs), cut == 1 ? Key::Esc : 0) << cut;
            EXPECT_TRUE(decoder.Pending.empty()) << cut;
        }
    }
}
