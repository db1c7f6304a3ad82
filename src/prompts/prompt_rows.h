// The rows a prompt or a message covers, kept while it shows and put back
// when it ends, however it ends.
#pragma once

#include "shared/types.h"

// Keeps rows 23 to lastRow (23 or 24) of the display from its construction
// and writes them back at its end. Declared after the command's KeptState,
// it puts the rows back before the cursor and the colours come back. As with
// KeptState, nothing is put back while an exception passes (the test backend
// ends a script or the program so): the display stays as it was left.
class KeptPromptRows {
public:
    explicit KeptPromptRows(int lastRow = 24);
    ~KeptPromptRows();
    KeptPromptRows(const KeptPromptRows&) = delete;
    KeptPromptRows& operator=(const KeptPromptRows&) = delete;

private:
    int lastRow_;
    int exceptionsAtStart_;  // exceptions in flight when the rows were kept
    Cell cells_[2 * kScreenColumns];
};
