// When the screen is brought up to date: only when the key read would wait.
// A script is typed ahead, so a paste or a held key is drawn once, after its
// last key, and what is shown then is the display memory exactly.
#include <cstring>
#include <string>

#include "test_support.h"

namespace {

std::vector<KeyCode> Repeated(const std::vector<KeyCode>& keys, int count) {
    std::vector<KeyCode> all;
    for (int i = 0; i < count; ++i) all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

std::vector<KeyCode> Joined(std::initializer_list<std::vector<KeyCode>> parts) {
    std::vector<KeyCode> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// 2000 characters of text, as a paste sends them.
std::vector<KeyCode> Paste() {
    const std::string words = "The quick brown fox jumps over the lazy dog. ";
    std::vector<KeyCode> keys;
    for (int i = 0; i < 2000; ++i) keys.push_back(static_cast<unsigned char>(words[i % words.size()]));
    return keys;
}

// ALT-B, a 20x60 block from (2, 5), M, 200 Down and Up pairs and a Right,
// Enter: the block dropped one column right.
std::vector<KeyCode> HeldArrowsDuringAMove() {
    return Joined({{Key::AltB, Key::Down, Key::Down}, Repeated({Key::Right}, 5), {Key::Space},
                   Repeated({Key::Down}, 19), Repeated({Key::Right}, 59), {Key::Space, 'm'},
                   Repeated({Key::Down, Key::Up}, 200), {Key::Right, Key::Enter}});
}

struct Case {
    const char* Name;
    std::vector<KeyCode> Keys;
    int Updates;
};

}  // namespace

TEST(ScreenUpdates, ABurstIsDrawnOnceAndTheScreenIsCurrentAfterIt) {
    using headless::Pause;
    const Case cases[] = {
        {"a paste of 2000 characters", Paste(), 1},
        {"held arrows during a block move", HeldArrowsDuringAMove(), 1},
        {"the quick help opened and closed", {Key::AltH, Key::Space, 'x'}, 1},
        {"a page added and left, typed ahead", {Key::AltE, 'a', 'p', '2', Key::CtrlPgUp, 'p', '1'}, 1},
        // A typist: the screen is drawn each time the input runs dry.
        {"typed with pauses", {'a', Pause, 'b', Pause, Key::Right, Pause, 'c'}, 4},
        {"pauses inside a command", {Key::AltH, Pause, Key::Space, Pause}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RunKeys(c.Keys);
        EXPECT_EQ(headless::UpdateCount(), c.Updates);
        EXPECT_EQ(std::memcmp(&headless::ShownScreen(), &platform::DisplayMemory, sizeof(ScreenImage)), 0);
        EXPECT_EQ(headless::ShownCursor().Row, platform::HardwareCursor.Row);
        EXPECT_EQ(headless::ShownCursor().Column, platform::HardwareCursor.Column);
        EXPECT_EQ(headless::ShownCursor().StartLine, platform::HardwareCursor.StartLine);
    }
}
