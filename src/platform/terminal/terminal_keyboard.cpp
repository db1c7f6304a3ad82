// Keys from the terminal. The bytes read from standard input go through the
// key decoder (platform/key_decoder.cpp lists every sequence it knows), by
// the reading rules of platform/key_wait.h; this file only reads and waits.
// The wait is one poll() on the terminal and on the wake-up pipe of the
// signal handlers, with no timeout unless an unfinished escape sequence is
// waiting for its rest: an idle editor makes no wakeups. Nothing is sent to
// the terminal here but the screen's updates. The terminal's reports among
// the bytes (answers to the start-up questions) go to TakeReports, never out
// as keys. A paste that held characters the PC set lacks rings the bell once,
// when it has been taken. With --meta 8bit the characters with bit 7 set are
// ALT keys, except while an entry field reads; without it, inside tmux or
// GNU screen, a lone letter with bit 7 set makes the user a suggestion once.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <deque>

#include "platform/display.h"
#include "platform/key_decoder.h"
#include "platform/key_wait.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/terminal_notice.h"
#include "platform/terminal/terminal_internal.h"
#include "platform/terminal/terminal_mode.h"

namespace platform {
namespace terminal {

KeyDecoder Decoder;

namespace {

std::deque<KeyCode> heldKeys;  // keys decoded before they were asked for (the start-up answers awaited, a look for a typed key)

}  // namespace

int64_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

namespace {

// Reads what the terminal has sent; false when it has gone.
bool ReadTerminal() {
    char buffer[256];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
        Decoder.Feed(std::string_view(buffer, static_cast<size_t>(count)), NowMs());
        return true;
    }
    return count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
}

// Reads the terminal when poll() found it ready. The terminal closed under
// us (without the SIGHUP that usually comes first): nothing more will be
// typed, and the editor ends.
void ReadReadyTerminal(short events) {
    if (events & (POLLIN | POLLHUP | POLLERR))
        if (!ReadTerminal()) ExitProcess(1);
}

// Standard input and the wake-up pipe, under poll().
class TerminalInput final : public KeyInput {
public:
    int64_t NowMs() override { return terminal::NowMs(); }

    bool ReadWaiting(KeyDecoder&) override {
        pollfd wait{STDIN_FILENO, POLLIN, 0};
        if (poll(&wait, 1, 0) <= 0) return false;
        ReadReadyTerminal(wait.revents);
        return true;
    }

    void WaitAndRead(KeyDecoder&, int timeoutMs) override {
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeUpDescriptor(), POLLIN, 0}};
        const int ready = poll(waits, waits[1].fd >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0) return;  // a signal: its flag is looked at by the next update
        if (waits[1].revents & POLLIN) DrainWakeUps();
        ReadReadyTerminal(waits[0].revents);
    }

    void UpdateScreen() override {
        if (!Decoder.Reports.empty()) TakeReports();  // a late answer may change the colours
        UpdateDisplay();
        if (Decoder.TakeBell()) WriteAll("\a", 1);
    }
};

// A lone letter with bit 7 set inside a multiplexer: the word to the user
// about --meta 8bit (shown once, however often it comes).
void LookForEightBitAlt() {
    if (!Decoder.EightBitLetterAlone) return;
    Decoder.EightBitLetterAlone = false;
    if (InsideMultiplexer()) PostTerminalNotice(kEightBitMetaNotice);
}

}  // namespace

bool InsideMultiplexer() {
    for (const char* name : {"TMUX", "STY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

void SetKeyCharacters(const ByteCharset* charset, bool metaEightBit) {
    Decoder.Charset = charset;
    Decoder.MetaEightBit = metaEightBit;
}

void DiscardPendingKeys() {
    Decoder.Clear();
    heldKeys.clear();
}

bool ReadTerminalFor(int timeoutMs) {
    pollfd wait{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&wait, 1, timeoutMs);
    if (ready <= 0) return true;  // time up, or a signal
    return ReadTerminal();
}

void HoldDecodedKeys() {
    for (;;) {
        // As in every wait: what is waiting unread is read before the clock decides.
        if (Decoder.DecisionDue(NowMs())) ReadTerminalFor(0);
        const KeyCode key = Decoder.Next(NowMs());
        if (key == 0) return;
        heldKeys.push_back(key);
    }
}

}  // namespace terminal

using namespace terminal;

const MouseEvent& LastMouseEvent() { return Decoder.LastMouse; }

KeyCode PeekKey() {
    ReadTerminalFor(0);
    HoldDecodedKeys();
    return heldKeys.empty() ? 0 : heldKeys.front();
}

KeyCode WaitForKey() {
    TerminalInput input;
    Decoder.TextEntry = InTextEntry();
    for (;;) {
        if (ResizePending || ContinuePending) UpdateDisplay();  // repaints at the new size
        KeyCode key = 0;
        if (!heldKeys.empty()) {
            key = heldKeys.front();
            heldKeys.pop_front();
        } else {
            key = WaitForDecodedKey(Decoder, input);
        }
        if (!Decoder.Reports.empty()) TakeReports();
        LookForEightBitAlt();
        if (WindowTooSmall()) continue;  // typed blind: dropped
        return key;
    }
}

}  // namespace platform
