// The platform layer cannot see the editor's state.
#include "core/editor_state.h"
