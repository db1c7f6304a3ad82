// The shared types stand on nothing: the editor's state is above them.
#include "core/editor_state.h"
