// Child processes: the user's shell on the real terminal, and one command
// line in a pseudo-terminal shown on the display memory. The editor waits for
// each; while it waits, SIGINT and SIGQUIT do not touch it (the child has the
// default handling of every signal).
#pragma once

#include <string>

namespace platform {

// Runs the user's shell (SHELL, else /bin/sh) interactively on the terminal
// and waits until it ends. The caller hands the terminal over first
// (SuspendDisplay) and takes it back afterwards (ResumeDisplay).
void RunShell();

// Runs the command line through /bin/sh -c and waits until it ends. It runs
// in a pseudo-terminal of 80 x 25 whose screen starts as the display memory,
// with its cursor at the start of row 24, and whose output is written back
// into the display memory as it comes, colours as PC attributes. What the user
// types meanwhile goes to the command (Ctrl-C stops the command). The hardware
// cursor's shape comes back as it was; where it stands is the caller's.
void RunCommandLine(const std::string& commandLine);

// Backend calls used by the two above.

// While the terminal is handed to a child: clears the terminal's own screen
// and puts its cursor at the top left.
void ClearTerminalScreen();

// Waits until the user types, `output` is readable or has hung up,
// `childEvents` is readable, or timeoutMs pass (-1: no limit; a descriptor of
// -1 is not waited on). Returns the bytes typed, as the terminal sent them
// (not made into keys); empty when none were.
std::string WaitForTypedBytes(int output, int childEvents, int timeoutMs);

// While a command runs, the mouse is the terminal's: its reports are switched
// off (paused true) and back on afterwards, so that no mouse report is typed
// into the command.
void PauseMouse(bool paused);

}  // namespace platform
