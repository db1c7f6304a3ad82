#pragma once

void ChangeDirectoryCommand();  // ALT-O
void RunDosCommand();           // ALT-T
void ShellCommand();            // ALT-Z
void ExitCommand();             // ALT-X: asks, then ends the program with status 0
