// The key decoder. What it recognises (ESC is 1Bh, CSI is ESC [, SS3 is ESC O;
// the xterm modifier parameter m is 1 + Shift 1 + Alt 2 + Ctrl 4):
//
//   single bytes     1-126 as themselves (Ctrl-C 3, Ctrl-Z 26, Ctrl-\ 28,
//                    Tab 9, Ctrl-J 10, Enter 13); 127 and 8 are Backspace (8);
//                    NUL (Ctrl-2, Ctrl-Space) is the PC's Ctrl-2 (259)
//   ESC              alone for kEscapeTimeoutMs: Escape (27)
//   ESC letter       ALT and the letter, either case (ALT-W 273, ALT-B 304)
//   ESC 1-9, ESC 0   ALT-F1 to ALT-F10 (desktops keep ALT-Fn for themselves)
//   ESC - / ESC =    ALT-minus 386, ALT-equals 387
//   ESC TAB, CSI Z   Shift-Tab 271 (the Linux console sends ESC TAB)
//   CSI A-D, SS3 A-D Up, Down, Right, Left; CSI 1;m A-D with modifiers
//   CSI H/F, SS3 H/F Home, End (also CSI 1;m H/F)
//   CSI n ~          1 Home, 2 Ins, 3 Del, 4 End, 5 PgUp, 6 PgDn,
//                    7 Home, 8 End (rxvt), 11-15 F1-F5, 17-21 F6-F10;
//                    CSI n;m ~ with modifiers (CSI 5;5~ Ctrl-PgUp, CSI 15;3~
//                    ALT-F5)
//   CSI n ^ / $ / @  rxvt: the same keys with Ctrl / Shift / Ctrl-Shift
//                    (CSI 5^ Ctrl-PgUp, CSI 6^ Ctrl-PgDn, CSI 8^ Ctrl-End)
//   CSI a-d          rxvt: Shift and an arrow (the arrow)
//   SS3 P-S          F1-F4; CSI 1;m P-S and SS3 m P-S with modifiers
//   CSI [ A-E        Linux console: F1-F5
//   SS3 a-d          rxvt: Ctrl and an arrow
//   SS3 M, j-y, X    keypad in application mode: Enter, * + , - . / 0-9, =
//   ESC ESC key      rxvt and PuTTY's ALT: ALT and the key (ESC ESC [11~ ALT-F1)
//   CSI < b;x;y M/m  a mouse report in the SGR form: M a press or a drag, m a
//                    release; b is the button (0 left, 1 middle, 2 right)
//                    plus Shift 4, ALT 8, Ctrl 16, motion 32 (a drag), wheel
//                    64 (64 up, 65 down); x and y are the 1-based column and
//                    row, of any size. The key is Mouse (512), the report
//                    LastMouse; motion without a button and sideways wheels
//                    are dropped whole
//   CSI M b x y      the older X10 mouse report: three bytes, each its value
//                    plus 32 (b as above, 3 a release of some button); the
//                    same Mouse key
//   UTF-8            a character code page 437 has arrives as its code
//                    (128-255), or as TypedGlyph + its code for the glyphs
//                    of the control codes (☺ 769, ⌂ 895); any other is
//                    dropped, and the bell is due once a paste
//   bytes 80-FF      instead, in an 8-bit locale: each byte a character of
//                    the locale's set, taken as the UTF-8 ones are
//   U+00A0-U+00FF    with --meta 8bit, outside entry fields: ALT and the
//                    character's low seven bits (ALT-h as è, C3 A8)
//   ESC ESC key      after two lone ESCs (each the Escape key), a printable
//                    key within kEscapeEscapeMs: ALT and that key
//   ESC P 0|1 $|+ r ... ST
//                    the terminal's answer to a DECRQSS or XTGETTCAP request
//                    (ST is ESC \ or BEL): a report, kept in Reports, never a
//                    key; ESC P and anything else is ALT-P and what follows
//   CSI ? n;... c    the terminal's device attributes (DA1): a report
//   anything else    an unknown CSI or SS3 sequence, or a broken one, is
//                    dropped whole; its bytes never arrive as characters.
// Key strings of the terminal's terminfo entry are matched before these.
//
// Time: an open sequence (ESC alone, ESC [ 1 ; ...) is decided when
// kEscapeTimeoutMs have passed since its last byte came, and only then. The
// reader asks DecisionDue before Next and first reads what input is already
// waiting, so the timeout counts only while no byte waits unread: a sequence
// cut between two reads is never judged without its rest.
#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr char kEsc = 0x1B;
// A sequence longer than this is junk: its start is dropped and the decoder
// goes on dropping its parameter bytes up to its final byte, so that the
// pending bytes stay few.
constexpr size_t kLongestSequence = 32;
constexpr KeyCode kSkipRest = -1;  // Decoded.Key: drop, and skip the sequence's rest
constexpr KeyCode kReport = -2;    // Decoded.Key: a terminal report, kept in Reports
constexpr KeyCode kSkipString = -3;  // Decoded.Key: drop, and skip the string's rest up to ST
// A terminal report longer than this is junk: dropped, and the rest of a
// device string skipped up to its ST.
constexpr size_t kLongestReport = 256;

// A decoding of the front of the pending bytes: how many bytes it takes and
// the key they give (0: the bytes are dropped). Length 0: more bytes needed.
struct Decoded {
    size_t Length;
    KeyCode Key;
    MouseEvent Mouse{};     // the report, when Key is Key::Mouse
    bool Dropped = false;   // a typed character the PC set lacks
    char32_t Character = 0; // the typed character the key came from
};

// How typed characters are taken.
struct CharacterRules {
    const ByteCharset* Charset;  // nullptr: UTF-8
    bool Meta;                   // U+00A0-U+00FF are ALT and the low seven bits
};
constexpr Decoded kNeedMore{0, 0};

// PC scan codes of the letters a-z with ALT.
constexpr uint8_t AltScanCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
};

// The cursor keys with Ctrl and with ALT, as the PC gives them.
struct ModifiedKey {
    KeyCode Plain, Ctrl, Alt;
};
constexpr ModifiedKey CursorKeyTable[] = {
    {Key::Home, 375, 407}, {Key::Up, 397, 408},  {Key::PgUp, Key::CtrlPgUp, 409},
    {Key::Left, 371, 411}, {Key::Right, 372, 413}, {Key::End, Key::CtrlEnd, 415},
    {Key::Down, 401, 416}, {Key::PgDn, Key::CtrlPgDn, 417}, {Key::Ins, 402, 418},
    {Key::Del, 403, 419},
};

constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// A key with modifiers (the xterm bits minus one): F-keys have Shift, Ctrl and
// ALT forms; cursor keys Ctrl and ALT ones; Shift alone changes nothing.
KeyCode WithModifiers(KeyCode key, int modifiers) {
    if (key >= Key::F1 && key <= Key::F10) {
        const int n = key - Key::F1;
        if (modifiers & kCtrl) return PcKey::CtrlF1 + n;
        if (modifiers & kAlt) return Key::AltF1 + n;
        if (modifiers & kShift) return PcKey::ShiftF1 + n;
        return key;
    }
    for (const ModifiedKey& entry : CursorKeyTable) {
        if (entry.Plain != key) continue;
        if (modifiers & kCtrl) return entry.Ctrl;
        if (modifiers & kAlt) return entry.Alt;
        return key;
    }
    return key;
}

// The key of CSI n ~ (and rxvt's n ^ $ @), or 0.
KeyCode TildeKey(int n) {
    switch (n) {
        case 1: case 7: return Key::Home;
        case 2: return Key::Ins;
        case 3: return Key::Del;
        case 4: case 8: return Key::End;
        case 5: return Key::PgUp;
        case 6: return Key::PgDn;
        case 11: case 12: case 13: case 14: case 15: return Key::F1 + (n - 11);
        case 17: case 18: case 19: case 20: case 21: return Key::F6 + (n - 17);
        default: return 0;
    }
}

// The key of a final letter shared by CSI and SS3, or 0.
KeyCode LetterKey(char final) {
    switch (final) {
        case 'A': return Key::Up;
        case 'B': return Key::Down;
        case 'C': return Key::Right;
        case 'D': return Key::Left;
        case 'H': return Key::Home;
        case 'F': return Key::End;
        case 'P': case 'Q': case 'R': case 'S': return Key::F1 + (final - 'P');
        default: return 0;
    }
}

// The numbers of a parameter string "n;m" (missing ones are 0).
void ReadParameters(std::string_view text, int& first, int& second, bool& other) {
    first = second = 0;
    other = false;
    int index = 0;
    for (char c : text) {
        if (c == ';') {
            ++index;
        } else if (c >= '0' && c <= '9') {
            int& value = index == 0 ? first : second;
            if (index > 1) continue;
            if (value < 10000) value = value * 10 + (c - '0');
        } else {
            other = true;  // private markers (<, =, >, ?) and sub-parameters
        }
    }
    if (index > 1) other = true;
}

// The xterm modifier parameter as bits (0 when absent).
int ModifierBits(int parameter) { return parameter > 1 ? (parameter - 1) & 7 : 0; }

// A typed character (of length bytes): its key by the rules.
Decoded CharacterKey(size_t length, char32_t character, const CharacterRules& rules) {
    if (rules.Meta && character >= 0xA0 && character <= 0xFF)
        return {length, AltKeyOf(static_cast<char>(character & 0x7F)), {}, false, character};
    if (const int code = Cp437FromUnicode(character); code >= 0) return {length, code, {}, false, character};
    if (const int glyph = Cp437ControlGlyphFromUnicode(character); glyph >= 0)
        return {length, Key::TypedGlyph + glyph, {}, false, character};
    return {length, 0, {}, true, character};
}

// A character beyond ASCII: UTF-8, or one byte of the 8-bit set; a
// malformed one is dropped as one the PC set lacks.
Decoded DecodeCharacter(std::string_view bytes, bool final, const CharacterRules& rules) {
    if (rules.Charset != nullptr) {
        const char32_t character = rules.Charset->Upper[static_cast<unsigned char>(bytes[0]) - 0x80];
        if (character == 0) return {1, 0, {}, true};
        return CharacterKey(1, character, rules);
    }
    const Utf8Character character = DecodeUtf8(bytes);
    if (character.Incomplete && !final) return kNeedMore;
    if (!character.Valid) return {character.Length, 0, {}, true};
    return CharacterKey(character.Length, character.Value, rules);
}

// A mouse report's button value b, 1-based column x and row y as an event,
// or a drop (key 0) for what the editor has no use for.
Decoded MouseReport(size_t length, int b, int x, int y, bool released) {
    if (x < 1 || y < 1) return {length, 0};
    MouseEvent event;
    event.Row = y - 1;
    event.Column = x - 1;
    event.Modifiers = ((b & 4) ? kShift : 0) | ((b & 8) ? kAlt : 0) | ((b & 16) ? kCtrl : 0);
    const int button = b & 3;
    if (b & 64) {
        if (released || (b & 32) || button > 1) return {length, 0};  // sideways wheel
        event.Action = button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
        event.Button = -1;
        return {length, Key::Mouse, event};
    }
    if (b & 128) return {length, 0};  // extra buttons 8-11
    if (button == 3) {
        if (b & 32) return {length, 0};  // motion with no button held
        event.Action = MouseAction::Release;  // the X10 form does not say which
        event.Button = -1;
        return {length, Key::Mouse, event};
    }
    event.Button = button;
    event.Action = released ? MouseAction::Release : (b & 32) ? MouseAction::Drag : MouseAction::Press;
    return {length, Key::Mouse, event};
}

// ESC [ < b ; x ; y M (or m): the SGR mouse report.
Decoded DecodeSgrMouse(std::string_view bytes, bool final) {
    const size_t n = bytes.size();
    int values[3] = {0, 0, 0};
    int index = 0;
    for (size_t j = 3; j < n; ++j) {
        const char c = bytes[j];
        if (j >= kLongestSequence) return {j, kSkipRest};
        if (c >= '0' && c <= '9') {
            if (index < 3 && values[index] < 100000) values[index] = values[index] * 10 + (c - '0');
            continue;
        }
        if (c == ';') {
            ++index;
            continue;
        }
        if (c >= 0x20 && c <= 0x3F) continue;  // other parameter bytes: not a report we know
        if (c >= 0x40 && c <= 0x7E) {
            if (index != 2 || (c != 'M' && c != 'm')) return {j + 1, 0};
            return MouseReport(j + 1, values[0], values[1], values[2], c == 'm');
        }
        return {j, 0};  // a control byte inside: drop the broken start
    }
    return final ? Decoded{n, 0} : kNeedMore;
}

// ESC [ M b x y: the X10 mouse report, three raw bytes after the M.
Decoded DecodeX10Mouse(std::string_view bytes, bool final) {
    if (bytes.size() < 6) return final ? Decoded{bytes.size(), 0} : kNeedMore;
    const auto value = [&](size_t i) { return static_cast<unsigned char>(bytes[i]) - 32; };
    return MouseReport(6, value(3), value(4), value(5), false);
}

// CSI ? n;... c, the device attributes, as a report; kNeedMore while only
// digits and semicolons have come; length 0 with key 1 when it is another
// sequence.
constexpr Decoded kNotReport{0, 1};
Decoded DecodeDeviceAttributes(std::string_view bytes, bool final) {
    for (size_t j = 3; j < bytes.size() && j < kLongestReport; ++j) {
        const char c = bytes[j];
        if (c == 'c') return {j + 1, kReport};
        if (!((c >= '0' && c <= '9') || c == ';')) return kNotReport;
    }
    if (bytes.size() >= kLongestReport) return kNotReport;
    return final ? kNotReport : kNeedMore;
}

// ESC [ ...
Decoded DecodeCsi(std::string_view bytes, bool final) {
    const size_t n = bytes.size();
    if (n == 2) return final ? Decoded{2, 0} : kNeedMore;
    if (bytes[2] == '<') return DecodeSgrMouse(bytes, final);
    if (bytes[2] == 'M') return DecodeX10Mouse(bytes, final);
    if (bytes[2] == '?') {
        const Decoded attributes = DecodeDeviceAttributes(bytes, final);
        if (attributes.Length != 0 || attributes.Key == 0) return attributes;
    }
    if (bytes[2] == '[') {  // the Linux console's F1-F5
        if (n == 3) return final ? Decoded{3, 0} : kNeedMore;
        const char c = bytes[3];
        if (c >= 'A' && c <= 'E') return {4, Key::F1 + (c - 'A')};
        if (c >= 0x40 && c <= 0x7E) return {4, 0};
        return {3, 0};
    }
    bool intermediate = false;
    for (size_t j = 2; j < n; ++j) {
        const char c = bytes[j];
        if (j >= kLongestSequence) return {j, kSkipRest};
        if (c >= 0x30 && c <= 0x3F) {
            if (intermediate) return {j, 0};  // a parameter after an intermediate: broken
            continue;
        }
        if (c == '$' || (c >= 0x40 && c <= 0x7E)) {  // rxvt ends Shift forms with $
            int first, second;
            bool other;
            ReadParameters(bytes.substr(2, j - 2), first, second, other);
            const Decoded none{j + 1, 0};
            if (other || intermediate) return none;
            switch (c) {
                case '~': case '^': case '$': case '@': {
                    const KeyCode key = TildeKey(first);
                    if (key == 0) return none;
                    int modifiers = ModifierBits(second);
                    if (c == '^') modifiers |= kCtrl;
                    if (c == '$') modifiers |= kShift;
                    if (c == '@') modifiers |= kCtrl | kShift;
                    return {j + 1, WithModifiers(key, modifiers)};
                }
                case 'Z': return {j + 1, Key::ShiftTab};
                case 'a': return {j + 1, Key::Up};
                case 'b': return {j + 1, Key::Down};
                case 'c': return {j + 1, Key::Right};
                case 'd': return {j + 1, Key::Left};
                default: {
                    const KeyCode key = LetterKey(c);
                    if (key == 0) return none;
                    return {j + 1, WithModifiers(key, ModifierBits(second))};
                }
            }
        }
        if (c >= 0x20 && c <= 0x2F) {
            intermediate = true;
            continue;
        }
        return {j, 0};  // a control byte inside: drop the broken start
    }
    return final ? Decoded{n, 0} : kNeedMore;
}

// ESC O ...
Decoded DecodeSs3(std::string_view bytes, bool final) {
    const size_t n = bytes.size();
    if (n == 2) return final ? Decoded{2, Key::AltO} : kNeedMore;
    for (size_t j = 2; j < n; ++j) {
        const char c = bytes[j];
        if (j >= kLongestSequence) return {j, kSkipRest};
        if ((c >= '0' && c <= '9') || c == ';') continue;  // old modifier forms: SS3 5P, SS3 1;5P
        if (c < 0x40 || c > 0x7E) {
            // ESC O and something no sequence has: it was ALT-O.
            if (j == 2) return {2, Key::AltO};
            return {j, 0};
        }
        int first, second;
        bool other;
        ReadParameters(bytes.substr(2, j - 2), first, second, other);
        const int modifiers = ModifierBits(second != 0 ? second : first);
        if (const KeyCode key = LetterKey(c)) return {j + 1, WithModifiers(key, modifiers)};
        switch (c) {
            case 'a': return {j + 1, WithModifiers(Key::Up, kCtrl)};
            case 'b': return {j + 1, WithModifiers(Key::Down, kCtrl)};
            case 'c': return {j + 1, WithModifiers(Key::Right, kCtrl)};
            case 'd': return {j + 1, WithModifiers(Key::Left, kCtrl)};
            case 'M': return {j + 1, Key::Enter};
            case 'X': return {j + 1, '='};
            default:
                if (c >= 'j' && c <= 'y') return {j + 1, "*+,-./0123456789"[c - 'j']};
                return {j + 1, 0};
        }
    }
    return final ? Decoded{n, 0} : kNeedMore;
}

// ESC P ...: the terminal's answer to a DECRQSS or XTGETTCAP request
// ("ESC P 0|1 $|+ r", its text, ST), or ALT-P (with Shift) and the keys after it.
Decoded DecodeDeviceString(std::string_view bytes, bool final) {
    const size_t n = bytes.size();
    constexpr std::string_view kOpening[] = {"01", "$+", "r"};  // the bytes after ESC P, one of each
    for (size_t j = 2; j < 5; ++j) {
        if (j == n) {
            if (!final) return kNeedMore;
            return j < 4 ? Decoded{2, Key::AltP} : Decoded{n, 0};  // cut short: dropped
        }
        if (kOpening[j - 2].find(bytes[j]) == std::string_view::npos) return {2, Key::AltP};
    }
    for (size_t j = 5; j < n; ++j) {
        if (bytes[j] == '\a') return {j + 1, kReport};
        if (bytes[j] == kEsc) {
            if (j + 1 == n) return final ? Decoded{n, 0} : kNeedMore;
            if (bytes[j + 1] == '\\') return {j + 2, kReport};
            return {j, 0};  // no ST: broken, and a new key begins
        }
        if (j >= kLongestReport) return {j, kSkipString};
    }
    return final ? Decoded{n, 0} : kNeedMore;
}

// ALT with a key that came as a sequence after ESC ESC.
KeyCode WithAlt(KeyCode key) { return key >= 256 ? WithModifiers(key, kAlt) : 0; }

Decoded DecodeEscape(std::string_view bytes, bool final, const CharacterRules& rules);

Decoded DecodeFront(std::string_view bytes, bool final, const CharacterRules& rules) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b == kEsc) return DecodeEscape(bytes, final, rules);
    if (b >= 0x80) return DecodeCharacter(bytes, final, rules);
    if (b == 0x7F) return {1, Key::Backspace};
    if (b == 0) return {1, PcKey::CtrlTwo};
    return {1, b};
}

Decoded DecodeEscape(std::string_view bytes, bool final, const CharacterRules& rules) {
    if (bytes.size() == 1) return final ? Decoded{1, Key::Esc} : kNeedMore;
    const char c = bytes[1];
    if (c == '[') return DecodeCsi(bytes, final);
    if (c == 'O') return DecodeSs3(bytes, final);
    if (c == 'P') return DecodeDeviceString(bytes, final);
    if (c == kEsc) {
        if (bytes.size() == 2) return final ? Decoded{1, Key::Esc} : kNeedMore;
        if (bytes[2] != '[' && bytes[2] != 'O') return {1, Key::Esc};  // Escape, then ALT-something
        const Decoded inner = DecodeEscape(bytes.substr(1), final, rules);
        if (inner.Length == 0) return kNeedMore;
        return {inner.Length + 1, WithAlt(inner.Key)};
    }
    if (const KeyCode key = AltKeyOf(c)) return {2, key};
    if (c == '\t') return {2, Key::ShiftTab};
    if (static_cast<unsigned char>(c) >= 0x80) {  // ALT and a character beyond ASCII: no PC key
        const Decoded inner = DecodeCharacter(bytes.substr(1), final, CharacterRules{rules.Charset, false});
        if (inner.Length == 0) return kNeedMore;
        return {inner.Length + 1, 0};
    }
    return {2, 0};  // ALT and punctuation or a control key: no PC key
}

}  // namespace

KeyCode AltLetterKey(char letter) {
    if (letter >= 'a' && letter <= 'z') return 256 + AltScanCodes[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z') return 256 + AltScanCodes[letter - 'A'];
    return 0;
}

KeyCode AltKeyOf(char c) {
    if (const KeyCode key = AltLetterKey(c)) return key;
    if (c >= '1' && c <= '9') return Key::AltF1 + (c - '1');
    if (c == '0') return Key::AltF10;
    if (c == '-') return PcKey::AltMinus;
    if (c == '=') return PcKey::AltEquals;
    return 0;
}

void KeyDecoder::Feed(std::string_view bytes, int64_t nowMs) {
    if (bytes.empty()) return;
    // After a pause, with everything before decoded, a new paste begins.
    if (Pending.empty() && nowMs - LastByteTime >= kEscapeTimeoutMs) BellGiven = false;
    Pending.append(bytes);
    LastByteTime = nowMs;
}

void KeyDecoder::AddKeyString(std::string_view bytes, KeyCode key) {
    if (bytes.size() < 2 || bytes[0] != kEsc || key <= 0) return;
    for (auto& entry : KeyStrings)
        if (entry.first == bytes) return;  // the first description of a string stands
    KeyStrings.emplace_back(bytes, key);
}

namespace {

// Drops the rest of an overlong sequence from the front of the bytes:
// parameter and intermediate bytes, then its final byte. A control byte or
// the timeout ends the skipping.
void SkipSequenceRest(std::string_view& bytes, bool& skipping, bool final) {
    while (skipping && !bytes.empty()) {
        const char c = bytes[0];
        if (c < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            skipping = false;  // a new key begins
            break;
        }
        bytes.remove_prefix(1);
        if (c >= 0x40 || c == '$') skipping = false;  // the final byte
    }
    if (final) skipping = false;
}

// Drops the rest of an overlong device string from the front of the bytes,
// up to its ST (ESC \ or BEL). Another ESC, or the timeout, ends the
// skipping: a new key begins.
void SkipStringRest(std::string_view& bytes, bool& skipping, bool final) {
    while (skipping && !bytes.empty()) {
        const char c = bytes[0];
        if (c == kEsc) {
            if (bytes.size() >= 2 && bytes[1] == '\\') bytes.remove_prefix(2);
            else if (bytes.size() == 1 && !final) return;  // ESC alone: perhaps ST's start
            skipping = false;
            break;
        }
        bytes.remove_prefix(1);
        if (c == '\a') skipping = false;
    }
    if (final) skipping = false;
}

}  // namespace

// The terminal's own key strings first: the longest that matches, or wait
// while the bytes so far begin a longer one; then the common forms. Reports,
// a mouse report's event, a dropped character and the typed character a key
// came from go to the sinks when they are given (not in a trial run).
KeyCode KeyDecoder::Decode(std::string_view& bytes, bool& skipping, bool& skippingString, bool final,
                           Sinks* sinks) const {
    const CharacterRules rules{Charset, MetaEightBit && !TextEntry};
    for (;;) {
        SkipSequenceRest(bytes, skipping, final);
        SkipStringRest(bytes, skippingString, final);
        if (skippingString || bytes.empty()) return 0;
        Decoded decoded = kNeedMore;
        if (bytes[0] == kEsc) {
            bool waiting = false;
            for (const auto& [text, key] : KeyStrings) {
                if (bytes.size() >= text.size() && bytes.compare(0, text.size(), text) == 0 &&
                    text.size() > decoded.Length)
                    decoded = {text.size(), key};
                if (bytes.size() < text.size() && text.compare(0, bytes.size(), bytes) == 0) waiting = true;
            }
            if (waiting && !final) return 0;
        }
        if (decoded.Length == 0) decoded = DecodeFront(bytes, final, rules);
        if (decoded.Length == 0) return 0;
        if (decoded.Key == kReport && sinks != nullptr) sinks->Reports->emplace_back(bytes.substr(0, decoded.Length));
        if (decoded.Dropped && sinks != nullptr) sinks->Dropped = true;
        bytes.remove_prefix(decoded.Length);
        if (decoded.Key == kSkipRest) skipping = true;
        else if (decoded.Key == kSkipString) skippingString = true;
        else if (decoded.Key > 0) {
            if (sinks != nullptr) {
                if (decoded.Key == Key::Mouse) *sinks->Mouse = decoded.Mouse;
                sinks->Character = decoded.Character;
            }
            return decoded.Key;
        }
    }
}

namespace {

// A letter with bit 7 set: what ALT and a letter gives where ALT sets it.
bool IsEightBitLetter(char32_t character) {
    return (character >= 0xC1 && character <= 0xDA) || (character >= 0xE1 && character <= 0xFA);
}

}  // namespace

KeyCode KeyDecoder::AfterEscapes(KeyCode key) {
    const bool inTime = LastByteTime - EscapeTime <= kEscapeEscapeMs;
    if (key == Key::Esc) {  // only a lone ESC gives the Escape key
        EscapeRun = EscapeRun > 0 && inTime ? EscapeRun + 1 : 1;
        EscapeTime = LastByteTime;
        return key;
    }
    const int run = EscapeRun;
    EscapeRun = 0;
    if (run >= 2 && inTime && key >= 32 && key <= 126)
        if (const KeyCode alt = AltKeyOf(static_cast<char>(key))) return alt;
    return key;
}

KeyCode KeyDecoder::Next(int64_t nowMs) {
    std::string_view bytes = Pending;
    Sinks sinks{&Reports, &LastMouse};
    const KeyCode key = Decode(bytes, Skipping, SkippingString, nowMs - LastByteTime >= kEscapeTimeoutMs, &sinks);
    const bool alone = bytes.empty() && key != 0 && Pending.size() <= 4;  // the key was all that waited
    Pending.erase(0, Pending.size() - bytes.size());
    if (sinks.Dropped && !BellGiven) BellDue = BellGiven = true;
    if (key == 0) return 0;
    if (alone && !MetaEightBit && IsEightBitLetter(sinks.Character)) EightBitLetterAlone = true;
    return AfterEscapes(key);
}

bool KeyDecoder::DecisionDue(int64_t nowMs) const {
    if (nowMs - LastByteTime < kEscapeTimeoutMs) return false;
    std::string_view bytes = Pending;
    bool skipping = Skipping, skippingString = SkippingString;
    // Without the clock no key comes, and bytes are left (an open sequence)
    // or the rest of an overlong one is still being skipped.
    return Decode(bytes, skipping, skippingString, false, nullptr) == 0 &&
           (!bytes.empty() || skipping || skippingString);
}

int64_t KeyDecoder::Deadline() const {
    // While a sequence or string is skipped, its end is awaited too.
    if (Pending.empty() && !Skipping && !SkippingString) return -1;
    return LastByteTime + kEscapeTimeoutMs;
}

}  // namespace platform
