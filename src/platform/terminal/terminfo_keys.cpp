// The key strings of the terminal's own terminfo entry (TERM), read through
// ncurses' terminal-information library, added to the key decoder so that a
// terminal with uncommon key sequences still works. Nothing is sent.
#include "platform/key_decoder.h"
#include "platform/terminal/terminal_internal.h"

#include <term.h>
#include <unistd.h>

namespace platform::terminal {

void LoadTerminalKeys() {
    struct KeyName {
        const char* Capability;
        KeyCode Key;
    };
    static const KeyName keys[] = {
        {"kcuu1", Key::Up},   {"kcud1", Key::Down}, {"kcub1", Key::Left}, {"kcuf1", Key::Right},
        {"khome", Key::Home}, {"kend", Key::End},   {"kpp", Key::PgUp},   {"knp", Key::PgDn},
        {"kich1", Key::Ins},  {"kdch1", Key::Del},  {"kcbt", Key::ShiftTab},
        {"kf1", Key::F1},     {"kf2", Key::F2},     {"kf3", Key::F3},     {"kf4", Key::F4},
        {"kf5", Key::F5},     {"kf6", Key::F6},     {"kf7", Key::F7},     {"kf8", Key::F8},
        {"kf9", Key::F9},     {"kf10", Key::F10},
    };
    int error = 0;
    // An unknown or missing TERM is no failure: the common forms remain.
    if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return;  // 0 is OK
    for (const KeyName& name : keys) {
        const char* text = tigetstr(const_cast<char*>(name.Capability));
        if (text == nullptr || text == reinterpret_cast<const char*>(-1)) continue;
        Decoder.AddKeyString(text, name.Key);
    }
    del_curterm(cur_term);
}

}  // namespace platform::terminal
