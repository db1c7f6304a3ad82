#include "prompts/prompt_rows.h"

#include <exception>

#include "screen/video.h"

KeptPromptRows::KeptPromptRows(int lastRow)
    : lastRow_(lastRow == 23 ? 23 : 24), exceptionsAtStart_(std::uncaught_exceptions()) {
    SaveRect(23, 0, lastRow_, 79, cells_);
}

KeptPromptRows::~KeptPromptRows() {
    if (std::uncaught_exceptions() > exceptionsAtStart_) return;
    RestoreRect(23, 0, lastRow_, 79, cells_);
}
