// A command family cannot see the main loop that dispatches to it.
#include "editor/main_loop.h"
