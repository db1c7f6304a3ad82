#pragma once

// The colour dialog: false composes the text colour (ALT-A, Paint), true the
// clear-screen colour (ALT-D).
void SelectColor(bool clearScreenColor);
