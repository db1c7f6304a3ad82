// A command family may not include the recovery file's layer above it.
#include "recovery/recovery_keeper.h"
