// What the terminal layer has to tell the user once, on the message line: a
// terminal that cannot show every character, ALT keys that arrive as
// accented letters. The terminal backend posts them; the editor shows each
// when it next waits for a key in the main loop.
#pragma once

#include <string>

namespace platform {

// A notice to show (a text of at most 80 characters); the same text is
// posted once only.
void PostTerminalNotice(const std::string& text);

// The oldest notice not yet shown, or "" when there is none.
std::string TakeTerminalNotice();

// Forgets every notice, shown or not (a fresh start of the headless runs).
void ForgetTerminalNotices();

// While an entry field reads its keys (true), characters with bit 7 set are
// characters even where ALT sends them (--meta 8bit).
void SetTextEntry(bool on);
bool InTextEntry();

}  // namespace platform
