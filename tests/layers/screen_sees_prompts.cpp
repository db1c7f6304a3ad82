// The video services cannot see the prompts that stand on them.
#include "prompts/message_line.h"
