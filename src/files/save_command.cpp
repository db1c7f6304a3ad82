#include "files/save_command.h"

void SaveCommand(int, int, int, int) {}  // not built yet
