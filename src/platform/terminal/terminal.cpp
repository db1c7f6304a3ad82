// Placeholder terminal backend: raw mode and a full repaint per update. The
// real one replaces it.
#include "platform/terminal/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace platform {
namespace {

termios savedMode;
bool started = false;

void Restore() {
    if (!started) return;
    std::fputs("\x1b[0m\x1b[?25h\x1b[?1049l", stdout);
    std::fflush(stdout);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
    started = false;
}

}  // namespace

void StartTerminal() {
    tcgetattr(STDIN_FILENO, &savedMode);
    termios raw = savedMode;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    std::fputs("\x1b[?1049h", stdout);
    started = true;
    std::atexit(Restore);
}

void UpdateDisplay() {
    std::string out = "\x1b[H";
    for (int row = 0; row < 25; ++row) {
        out += "\x1b[" + std::to_string(row + 1) + ";1H";
        for (int column = 0; column < 80; ++column) {
            const Cell cell = DisplayMemory.Cells[row][column];
            const char c = cell.Character >= 32 && cell.Character < 127 ? static_cast<char>(cell.Character) : ' ';
            out += c;
        }
    }
    out += "\x1b[" + std::to_string(HardwareCursor.Row + 1) + ";" + std::to_string(HardwareCursor.Column + 1) + "H";
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

void RingBell() { std::fputs("\a", stdout); }
void SuspendDisplay() { Restore(); }
void ResumeDisplay() { StartTerminal(); }

KeyCode WaitForKey() {
    unsigned char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) != 1) {
    }
    return byte == 0 ? ' ' : byte;
}

void ExitProcess(int status) {
    Restore();
    std::exit(status);
}

void WriteStandardOutput(const std::string& text) {
    Restore();
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace platform
