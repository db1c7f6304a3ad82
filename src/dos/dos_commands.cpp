#include "dos/dos_commands.h"

void ChangeDirectoryCommand() {}  // not built yet
void RunDosCommand() {}           // not built yet
void ShellCommand() {}            // not built yet
void ExitCommand() {}             // not built yet
