#include "files/file_command.h"

void FileCommand(bool) {}  // not built yet
