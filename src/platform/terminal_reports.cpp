// The start-up questions and the reading of their answers. Sent:
//
//   ESC P + q 524742 ESC \    XTGETTCAP: the RGB capability ("RGB" in hex)
//   ESC P + q 5463 ESC \      XTGETTCAP: tmux's Tc capability ("Tc" in hex)
//   ESC P $ q SP q ESC \      DECRQSS: the cursor style (DECSCUSR)
//   ESC [ 48;2;1;2;3 m        a 24-bit background colour set,
//   ESC P $ q m ESC \         DECRQSS: the colours read back,
//   ESC [ 0 m                 and reset
//   ESC [ c                   DA1: the device attributes
//   ESC [ n SP q              (CursorStyleSequence) a cursor style
//
// Answers read (ST is ESC \ or BEL):
//
//   ESC P 1 + r 524742[=...] ST   the terminal has RGB (5463: Tc)
//   ESC P 1 $ r n SP q ST         the cursor style is n (older xterms say 0 $ r)
//   ESC P 1 $ r ...48:2::1:2:3m ST  the 24-bit colour was kept, with ':' or ';'
//                                 between its parts, with or without the
//                                 colour space's empty part
//   CSI ? ... c                   the device attributes
//   ESC P 0 + r ... ST, anything else: nothing the editor uses
#include "platform/terminal_reports.h"

#include <string>

namespace platform {

const std::string_view kTerminalQuestions =
    "\x1bP+q524742\x1b\\"
    "\x1bP+q5463\x1b\\"
    "\x1bP$q q\x1b\\"
    "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m"
    "\x1b[c";

namespace {

// The text between the introducer "ESC P d X r" and ST, or "" when the report
// is not a device string of that kind.
std::string_view DeviceStringBody(std::string_view report, char kind) {
    if (report.size() < 5 || report.substr(0, 2) != "\x1bP" || report[3] != kind || report[4] != 'r') return {};
    std::string_view body = report.substr(5);
    if (body.size() >= 2 && body.substr(body.size() - 2) == "\x1b\\") body.remove_suffix(2);
    else if (!body.empty() && body.back() == '\a') body.remove_suffix(1);
    return body;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The capability names of an XTGETTCAP answer ("hexname[=hexvalue];...").
bool NamesDirectColor(std::string_view body) {
    std::string name;
    for (size_t i = 0; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == ';') {
            if (name == "RGB" || name == "Tc") return true;
            name.clear();
            continue;
        }
        if (body[i] == '=') {  // the value: skip to the next name
            while (i + 1 < body.size() && body[i + 1] != ';') ++i;
            continue;
        }
        if (i + 1 >= body.size() || HexDigit(body[i]) < 0 || HexDigit(body[i + 1]) < 0) return false;
        name += static_cast<char>(HexDigit(body[i]) * 16 + HexDigit(body[i + 1]));
        ++i;
    }
    return false;
}

// "n SP q" with n a single digit 0-6: the cursor style, or -1.
int CursorStyleOf(std::string_view body) {
    if (body.size() == 3 && body[0] >= '0' && body[0] <= '6' && body.substr(1) == " q") return body[0] - '0';
    if (body == " q") return 0;  // no parameter: the default
    return -1;
}

// The colours read back still hold the 24-bit background 1;2;3.
bool KeptTrueColor(std::string_view body) {
    if (body.empty() || body.back() != 'm') return false;
    std::string parts(body.substr(0, body.size() - 1));
    for (char& c : parts)
        if (c == ';') c = ':';
    parts = ":" + parts + ":";
    return parts.find(":48:2:1:2:3:") != std::string::npos || parts.find(":48:2::1:2:3:") != std::string::npos;
}

}  // namespace

TerminalReport ParseTerminalReport(std::string_view report) {
    using Kind = TerminalReport::Kind;
    if (report.size() >= 4 && report.substr(0, 3) == "\x1b[?" && report.back() == 'c') return {Kind::DeviceAttributes};
    if (report.size() >= 3 && report[2] == '1') {
        if (NamesDirectColor(DeviceStringBody(report, '+'))) return {Kind::TrueColor};
    }
    if (report.size() >= 3 && (report[2] == '1' || report[2] == '0')) {
        const std::string_view body = DeviceStringBody(report, '$');
        if (const int style = CursorStyleOf(body); style >= 0) return {Kind::CursorStyle, style};
        if (KeptTrueColor(body)) return {Kind::TrueColor};
    }
    return {};
}

int CursorStyleSequence(int style, char* out) {
    const char text[] = {'\x1b', '[', static_cast<char>('0' + (style >= 0 && style <= 6 ? style : 0)), ' ', 'q'};
    for (int i = 0; i < 5; ++i) out[i] = text[i];
    return 5;
}

}  // namespace platform
