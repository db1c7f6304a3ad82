// What stands in for the operating system's process services.
#pragma once

#include <string>

namespace platform {

// Ends the program with an exit status, putting the terminal back first.
// The headless backend hands the status back to the test instead.
[[noreturn]] void ExitProcess(int status);

// Writes a text to standard output (the terminal is put back first when the
// program owns it). The headless backend records it.
void WriteStandardOutput(const std::string& text);

// The working directory, and changing it. ChangeDirectory reports failure.
std::string GetWorkingDirectory();
bool ChangeDirectory(const std::string& path);

}  // namespace platform
