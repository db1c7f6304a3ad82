// The questions the editor asks the terminal at start-up, and what its
// answers say: whether it has 24-bit colour, and the user's cursor style.
#pragma once

#include <string_view>

namespace platform {

// The start-up questions, sent in one write; the device attributes request
// comes last, as every terminal answers it, so its answer ends the wait.
extern const std::string_view kTerminalQuestions;

// What one report of the terminal (as the key decoder keeps it) says.
struct TerminalReport {
    enum class Kind {
        Other,             // nothing the editor uses (a "no" included)
        CursorStyle,       // the cursor style in force (DECSCUSR Ps) is Style
        TrueColor,        // the terminal has 24-bit colour
        DeviceAttributes,  // the answer to the last question: all answers are in
    };
    Kind What = Kind::Other;
    int Style = -1;  // for CursorStyle: 0-6
};

TerminalReport ParseTerminalReport(std::string_view report);

// The sequence that sets cursor style `style` (0-6; 0 for an unknown one)
// into `out`, which holds at least 8 bytes; returns its length. Safe in a
// signal handler.
int CursorStyleSequence(int style, char* out);

}  // namespace platform
