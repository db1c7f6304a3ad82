// What each command that reaches the system keeps while it runs: the cursor
// variables and the colours it found.
#pragma once

#include "screen/message_line.h"  // ClearMessageRow

struct KeptState {
    int CursorRow;
    int CursorColumn;
    int TextColor;
    int ClearColor;
};

// Remembers the cursor variables and both colours, then sets both colours to
// 15, so that cleared rows are spaces in 0x0F and typed text is bright white.
KeptState KeepStateForCommand();

