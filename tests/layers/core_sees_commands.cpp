// The editor core and the screen services cannot see a command family.
#include "block/block_command.h"
