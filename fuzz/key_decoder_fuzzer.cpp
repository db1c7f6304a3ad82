// Runs the key decoder in two ways, chosen by the input's first byte.
//
// Any bytes: random byte streams, cut into reads at random points with random
// pauses, with ALT as bit 7 or not, in an entry field or not, from a UTF-8 or
// a Latin-1 terminal; every key is a character (1-255, or a control code's
// glyph) or a PC key code, never 0, and nothing is left waiting once the
// escape timeout has passed.
//
// Whole keys: a stream made of the sequences real terminals send (keys, mouse
// reports, and a few they send that are no key), each one's bytes cut into two
// reads, with any pause between two sequences. The rest of a cut sequence
// comes within the escape timeout, or it has come in time but is read only
// after the timeout has passed (the editor was busy), through the keyboard's
// reading rules; the keys out are exactly the keys in, so that no byte of a
// sequence ever leaks out as a character and none is lost.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/key_wait.h"

namespace {

void CheckKey(KeyCode key) {
    if (key == Key::Mouse || TypedCharacter(key) >= 0) return;
    if (key < 1 || (key > 255 && key < 259) || key > 419) std::abort();
}

// The ways typed characters may be taken, from the first byte's bits: ALT as
// bit 7, inside an entry field or not, and a Latin-1 terminal's bytes.
const platform::ByteCharset kLatin1 = platform::Latin1Charset();

void AnyBytes(const uint8_t* data, size_t size, uint8_t ways) {
    platform::KeyDecoder decoder;
    decoder.AddKeyString("\x1b[OZ", Key::F1);
    decoder.MetaEightBit = (ways & 2) != 0;
    decoder.TextEntry = (ways & 4) != 0;
    if (ways & 8) decoder.Charset = &kLatin1;
    int64_t now = 0;
    size_t i = 0;
    while (i < size) {
        // A control byte: how many bytes the next read holds and how long
        // before it comes.
        const uint8_t control = data[i++];
        const size_t length = control & 0x0F;
        now += (control >> 4) * 4;  // 0 to 60 ms
        const size_t take = length < size - i ? length : size - i;
        decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), take), now);
        i += take;
        while (KeyCode key = decoder.Next(now)) CheckKey(key);
    }
    while (KeyCode key = decoder.Next(now + platform::kEscapeTimeoutMs)) CheckKey(key);
    if (!decoder.Pending.empty()) std::abort();
}

struct Sequence {
    std::string_view Bytes;
    KeyCode Key;  // 0: a sequence that is no key and gives nothing
};

// None is the start of another, nor made of two others, so that any order of
// them reads back unambiguously (a lone ESC and ALT-O, ALT-[ are left out:
// ESC before a sequence is ALT and that key, ESC O A is the Up key).
const Sequence kSequences[] = {
    {"a", 'a'}, {"Z", 'Z'}, {"~", '~'}, {"[", '['}, {"O", 'O'}, {"1", '1'}, {";", ';'}, {" ", ' '},
    {"\r", Key::Enter}, {"\n", Key::CtrlEnter}, {"\t", Key::Tab}, {"\x7f", Key::Backspace},
    {"\xc3\xa9", 130}, {"\xe2\x96\x91", 176}, {"\xe2\x94\x8c", 218}, {"\xe2\x98\xba", Key::TypedGlyph + 1},
    {"\xe2\x8c\x82", Key::TypedGlyph + 127},
    {"\x1bw", Key::AltW}, {"\x1b" "B", Key::AltB}, {"\x1bx", Key::AltX}, {"\x1b" "0", Key::AltF10},
    {"\x1b[A", Key::Up}, {"\x1b[B", Key::Down}, {"\x1b[C", Key::Right}, {"\x1b[D", Key::Left},
    {"\x1bOA", Key::Up}, {"\x1bOD", Key::Left}, {"\x1b[H", Key::Home}, {"\x1bOF", Key::End},
    {"\x1b[1~", Key::Home}, {"\x1b[4~", Key::End}, {"\x1b[2~", Key::Ins}, {"\x1b[3~", Key::Del},
    {"\x1b[5~", Key::PgUp}, {"\x1b[6~", Key::PgDn},
    {"\x1bOP", Key::F1}, {"\x1bOS", Key::F4}, {"\x1b[15~", Key::F5}, {"\x1b[21~", Key::F10},
    {"\x1b[[A", Key::F1}, {"\x1b[1;3P", Key::AltF1}, {"\x1b[21;3~", Key::AltF10},
    {"\x1b\x1bOP", Key::AltF1}, {"\x1b[5;5~", Key::CtrlPgUp}, {"\x1b[6;5~", Key::CtrlPgDn},
    {"\x1b[1;5F", Key::CtrlEnd}, {"\x1b[6^", Key::CtrlPgDn}, {"\x1b[Z", Key::ShiftTab},
    {"\x1b[OZ", Key::F1},  // the terminal's own key string, added below
    // Mouse reports: SGR presses, drags, releases and wheels, coordinates of
    // any size, and the X10 form with its three raw bytes (one above 127).
    {"\x1b[<0;12;5M", Key::Mouse}, {"\x1b[<0;12;5m", Key::Mouse}, {"\x1b[<32;300;240M", Key::Mouse},
    {"\x1b[<65;1;1M", Key::Mouse}, {"\x1b[<18;80;25M", Key::Mouse}, {"\x1b[M !!", Key::Mouse},
    {"\x1b[M#\xff\x7f", Key::Mouse}, {"\x1b[M`AB", Key::Mouse},
    // Sent by terminals but no key: dropped whole.
    {"\x1b[99~", 0}, {"\x1b[<35;12;5M", 0}, {"\x1b[<66;2;2M", 0}, {"\x1b[?1;2c", 0}, {"\x1b[200~", 0}, {"\x1b[>1;2 q", 0},
    {"\x1b[111111111111111111111111111111111111111111~", 0}, {"\xe2\x82\xac", 0},
};
constexpr size_t kSequenceCount = sizeof kSequences / sizeof kSequences[0];

// Input already sent but not yet read, and a clock; the wait after it finds
// nothing more.
struct Idle {};
class WaitingInput final : public platform::KeyInput {
public:
    int64_t NowMs() override { return Now; }
    bool ReadWaiting(platform::KeyDecoder& decoder) override {
        if (Waiting.empty()) return false;
        decoder.Feed(Waiting, Now);
        Waiting.clear();
        return true;
    }
    void WaitAndRead(platform::KeyDecoder&, int timeoutMs) override {
        if (timeoutMs < 0) throw Idle{};
        Now += timeoutMs;
    }
    void UpdateScreen() override {}

    int64_t Now = 0;
    std::string Waiting;
};

void WholeKeys(const uint8_t* data, size_t size) {
    platform::KeyDecoder decoder;
    decoder.AddKeyString("\x1b[OZ", Key::F1);
    std::vector<KeyCode> sent, got;
    int64_t now = 0;
    const auto collect = [&](int64_t at) {
        while (KeyCode key = decoder.Next(at)) got.push_back(key);
    };
    // The keyboard, coming back late to a rest that waits unread: every key
    // until the input is idle.
    const auto readLate = [&](std::string_view rest, int64_t at) {
        WaitingInput input;
        input.Now = at;
        input.Waiting = rest;
        try {
            for (;;) got.push_back(platform::WaitForDecodedKey(decoder, input));
        } catch (const Idle&) {
        }
        return input.Now;
    };
    // Two bytes a sequence: which one (low bits) and whether the rest of a
    // cut one is read late (the high bit), then how it arrives (the pause
    // before it in the high bits, where its bytes are cut in the low ones).
    for (size_t i = 0; i + 1 < size; i += 2) {
        const Sequence& sequence = kSequences[(data[i] & 0x7F) % kSequenceCount];
        const bool late = (data[i] & 0x80) != 0;
        const uint8_t how = data[i + 1];
        now += (how >> 5) * 25;  // 0 to 175 ms: often past the timeout
        collect(now);
        const size_t cut = (how & 0x1F) % sequence.Bytes.size();
        if (cut == 0) {
            decoder.Feed(sequence.Bytes, now);
        } else {
            decoder.Feed(sequence.Bytes.substr(0, cut), now);
            collect(now);
            if (late) {
                // The rest came in time but is read 1 to 8 timeouts later.
                now = readLate(sequence.Bytes.substr(cut), now + platform::kEscapeTimeoutMs * (1 + (how >> 5)));
            } else {
                now += platform::kEscapeTimeoutMs - 1;  // the rest just inside the timeout
                decoder.Feed(sequence.Bytes.substr(cut), now);
            }
        }
        collect(now);
        if (sequence.Key != 0) sent.push_back(sequence.Key);
    }
    collect(now + platform::kEscapeTimeoutMs);
    if (got != sent || !decoder.Pending.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) WholeKeys(data + 1, size - 1);
    else AnyBytes(data + 1, size - 1, data[0]);
    return 0;
}
