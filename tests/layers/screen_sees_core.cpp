// The video services, frames and palette know nothing of the editor's state.
#include "core/editor_state.h"
