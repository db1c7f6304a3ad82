// The bytes a terminal sends for the PC's keys. tmux and xterm agree on most
// of them; for the cursor keys, Home and End, tmux (and xterm in normal
// cursor mode) sends CSI forms, xterm in application mode SS3 forms. Both are
// used, one per terminal mode of the suite.
#pragma once

#include <string>

namespace e2e {

struct KeySet {
    explicit KeySet(bool xterm)
        : Up(xterm ? "\x1bOA" : "\x1b[A"),
          Down(xterm ? "\x1bOB" : "\x1b[B"),
          Right(xterm ? "\x1bOC" : "\x1b[C"),
          Left(xterm ? "\x1bOD" : "\x1b[D"),
          Home(xterm ? "\x1bOH" : "\x1b[1~"),
          End(xterm ? "\x1bOF" : "\x1b[4~") {}

    std::string Up, Down, Right, Left, Home, End;
    std::string PgUp = "\x1b[5~", PgDn = "\x1b[6~", Ins = "\x1b[2~", Del = "\x1b[3~";
    std::string CtrlPgUp = "\x1b[5;5~", CtrlPgDn = "\x1b[6;5~", CtrlEnd = "\x1b[1;5F";
    std::string Enter = "\r", Esc = "\x1b", Backspace = "\x7f", Tab = "\t", ShiftTab = "\x1b[Z";

    // ALT and a letter: ESC, then the letter.
    static std::string Alt(char letter) { return std::string("\x1b") + letter; }

    // F1-F10 and ALT-F1 to ALT-F10 (n from 1).
    static std::string F(int n) {
        if (n <= 4) return std::string("\x1bO") + static_cast<char>('P' + n - 1);
        return "\x1b[" + std::to_string(FunctionNumber(n)) + "~";
    }
    static std::string AltF(int n) {
        if (n <= 4) return std::string("\x1b[1;3") + static_cast<char>('P' + n - 1);
        return "\x1b[" + std::to_string(FunctionNumber(n)) + ";3~";
    }

private:
    // The VT numbers of F5-F10 skip 16.
    static int FunctionNumber(int n) { return n == 5 ? 15 : n + 11; }
};

}  // namespace e2e
