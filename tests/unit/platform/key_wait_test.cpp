// The keyboard's reading rules over scripted input and a clock of the test's
// own: what the terminal sends and when, how long the editor takes over each
// key; out come the keys and the moments the screen was brought up to date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_wait.h"

using platform::KeyDecoder;
using platform::kEscapeTimeoutMs;

namespace {

// Bytes the terminal sends at a time; each arrival is what one read returns.
struct Arrival {
    int64_t At;
    std::string Bytes;
};

struct InputEnded {};  // nothing more will come: the wait would last for ever

class ScriptedInput final : public platform::KeyInput {
public:
    explicit ScriptedInput(std::vector<Arrival> arrivals) : arrivals_(std::move(arrivals)) {}

    int64_t NowMs() override { return Now; }

    bool ReadWaiting(KeyDecoder& decoder) override {
        if (next_ == arrivals_.size() || arrivals_[next_].At > Now) return false;
        decoder.Feed(arrivals_[next_++].Bytes, Now);
        return true;
    }

    void WaitAndRead(KeyDecoder& decoder, int timeoutMs) override {
        const bool comes = next_ < arrivals_.size() && (timeoutMs < 0 || arrivals_[next_].At <= Now + timeoutMs);
        if (!comes && timeoutMs < 0) throw InputEnded{};
        if (!comes) {
            Now += timeoutMs;
            return;
        }
        if (arrivals_[next_].At > Now) Now = arrivals_[next_].At;
        ReadWaiting(decoder);
    }

    void UpdateScreen() override { UpdatedAfter.push_back(KeysOut); }

    int64_t Now = 0;
    size_t KeysOut = 0;                // keys the editor has had so far
    std::vector<size_t> UpdatedAfter;  // KeysOut at each update of the screen

private:
    std::vector<Arrival> arrivals_;
    size_t next_ = 0;
};

struct Reading {
    std::vector<KeyCode> Keys;
    std::vector<size_t> UpdatedAfter;
};

// Every key the input gives, the editor spending handlingMs on each.
Reading ReadEverything(std::vector<Arrival> arrivals, int handlingMs) {
    ScriptedInput input(std::move(arrivals));
    KeyDecoder decoder;
    Reading run;
    try {
        for (;;) {
            run.Keys.push_back(platform::WaitForDecodedKey(decoder, input));
            input.KeysOut = run.Keys.size();
            input.Now += handlingMs;
        }
    } catch (const InputEnded&) {
    }
    run.UpdatedAfter = input.UpdatedAfter;
    return run;
}

// One write of the bytes, as the kernel hands it out: reads of 256 bytes,
// all waiting from the start.
std::vector<Arrival> OneWrite(const std::string& bytes, int64_t at = 0) {
    std::vector<Arrival> reads;
    for (size_t i = 0; i < bytes.size(); i += 256) reads.push_back({at, bytes.substr(i, 256)});
    return reads;
}

std::string Repeated(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

std::vector<KeyCode> RepeatedKeys(const std::vector<KeyCode>& keys, int count) {
    std::vector<KeyCode> all;
    for (int i = 0; i < count; ++i) all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

std::vector<size_t> Counting(size_t from, size_t to) {
    std::vector<size_t> counts;
    for (size_t i = from; i <= to; ++i) counts.push_back(i);
    return counts;
}

struct Case {
    const char* Name;
    std::vector<Arrival> Arrivals;
    int HandlingMs;
    std::vector<KeyCode> Keys;
    std::vector<size_t> UpdatedAfter;
};

}  // namespace

TEST(KeyWait, KeysComeWholeAndTheScreenIsDrawnWhenTheInputRunsDry) {
    std::vector<Arrival> typed;  // a typist: a key every 100 ms
    for (int i = 0; i < 5; ++i) typed.push_back({i * 100, "\x1b[C"});
    std::vector<Arrival> pieces;  // a paste that comes in pieces, faster than the editor takes it
    for (int i = 0; i < 8; ++i) pieces.push_back({i * 5, std::string(50, 'x')});
    const Case cases[] = {
        // Held arrows in one write, cut inside sequences, 40 ms a key: no key
        // is lost or split, and the screen is drawn once, after the last.
        {"burst", OneWrite(Repeated("\x1b[B\x1b[A", 200)), 40, RepeatedKeys({Key::Down, Key::Up}, 200), {400}},
        {"burst SS3", OneWrite(Repeated("\x1bOB\x1bOA", 200)), 40, RepeatedKeys({Key::Down, Key::Up}, 200), {400}},
        {"typed", typed, 1, RepeatedKeys({Key::Right}, 5), Counting(1, 5)},
        {"paste in pieces", pieces, 1, RepeatedKeys({'x'}, 400), {400}},
        // A lone ESC: the screen is current while it waits, then Escape.
        {"escape", {{0, "\x1b"}}, 1, {Key::Esc}, {0, 1}},
        // The rest comes while the editor waits, within the timeout.
        {"rest in time", {{0, "\x1b["}, {kEscapeTimeoutMs - 1, "A"}}, 1, {Key::Up}, {0, 1}},
        // The rest comes after the timeout, with nothing waiting meanwhile:
        // Escape, then the rest is typing.
        {"rest too late", {{0, "\x1b"}, {100, "[A"}}, 1, {Key::Esc, '[', 'A'}, {0, 1, 3}},
        // The rest came in time but the editor was busy for 100 ms: it was
        // waiting unread, so the key is whole.
        {"rest unread", {{0, "ab\x1b["}, {2, "D"}}, 100, {'a', 'b', Key::Left}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Reading run = ReadEverything(c.Arrivals, c.HandlingMs);
        EXPECT_EQ(run.Keys, c.Keys);
        EXPECT_EQ(run.UpdatedAfter, c.UpdatedAfter);
    }
}

// Work for idle keys (the recovery file's sync) runs once it is due, however
// the keys come; the waits last no longer than until then, and once it is
// done the editor waits with no timeout again: an idle editor wakes no more.
TEST(KeyWait, IdleWorkRunsOnceWhenDueAndThenTheWaitHasNoEnd) {
    struct IdleScript {
        int64_t DueAt = -1;  // on the test's clock; -1: nothing due
        std::vector<int64_t> RanAt;
    };
    static IdleScript idle;
    static ScriptedInput* clock = nullptr;
    struct Case {
        const char* What;
        std::vector<Arrival> Arrivals;
        int64_t WriteAt;     // when the work becomes pending (a write to sync), due 1000 ms later
        std::vector<int64_t> RanAt;
    };
    const Case cases[] = {
        {"nothing pending", {{0, "a"}, {5000, "b"}}, -1, {}},
        {"idle after a key", {{0, "a"}, {5000, "b"}}, 0, {1000}},
        {"keys before it is due put nothing off", {{0, "a"}, {400, "b"}, {900, "c"}, {5000, "d"}}, 0, {1000}},
        {"a key in the middle of an escape sequence", {{0, "a"}, {995, "\x1b"}, {1010, "[A"}}, 0, {1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        idle = IdleScript{};
        idle.DueAt = c.WriteAt < 0 ? -1 : c.WriteAt + 1000;
        platform::KeyIdleWork.MsUntilDue = [] {
            if (idle.DueAt < 0) return -1;
            return idle.DueAt <= clock->Now ? 0 : static_cast<int>(idle.DueAt - clock->Now);
        };
        platform::KeyIdleWork.Run = [] {
            idle.RanAt.push_back(clock->Now);
            idle.DueAt = -1;
        };
        ScriptedInput input(c.Arrivals);
        clock = &input;
        KeyDecoder decoder;
        try {
            for (;;) platform::WaitForDecodedKey(decoder, input);
        } catch (const InputEnded&) {
        }
        EXPECT_EQ(idle.RanAt, c.RanAt);
        platform::KeyIdleWork = platform::IdleWork{};
    }
}
