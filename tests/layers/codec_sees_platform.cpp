// The screen-file codec stands on the shared types alone.
#include "platform/files.h"
