// Row 24 kept while a block command writes its prompts there, and put back
// when it ends (ALT-B, and ALT-P's "Clipboard is Empty").
#pragma once

#include "core/editor_state.h"
#include "platform/memory.h"

// A copy of row 24 in a work buffer of its own, or an empty one without
// memory for it.
platform::WorkBuffer<Cell> KeepStatusRow();
// Row 24 back from the copy. Without a copy, the status line is drawn
// afresh: both commands come from the main loop, where row 24 is the status
// line between keys.
void PutBackStatusRow(const platform::WorkBuffer<Cell>& kept);
