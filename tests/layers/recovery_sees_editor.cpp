// The recovery file's layer may not include the editor above it.
#include "editor/main_loop.h"
