#include "prompts/message_line.h"

#include <algorithm>
#include <cstring>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "prompts/prompt_rows.h"
#include "screen/video.h"

void ClearMessageRow(int row) {
    Editor.CursorRow = row;
    Editor.CursorColumn = 0;
    SetCursor(row, 0);
    ClearToEndOfRow();
}

namespace {

// A message on row 23, or on rows 23 and 24 when text2 is given: the rows are
// kept, blanked in ClearColor and written; after the bell and the key they
// come back, and so does the editing cursor.
void ShowMessageRows(int attribute1, const char* text1, int attribute2, const char* text2, bool waitForKey,
                     bool beep) {
    const KeptState kept;
    const int lastRow = text2 != nullptr ? 24 : 23;
    const KeptPromptRows rows(lastRow);
    for (int r = 23; r <= lastRow; ++r) ClearMessageRow(r);
    PutText(23, 0, attribute1, text1);
    if (text2 != nullptr) PutText(24, 0, attribute2, text2);
    if (beep) Beep();
    if (waitForKey) ReadAnyKey();
}

}  // namespace

void ShowMessage(int attribute, const char* text, bool waitForKey, bool beep) {
    ShowMessageRows(attribute, text, 0, nullptr, waitForKey, beep);
}

void ShowTwoLineMessage(int attribute1, const char* text1, int attribute2, const char* text2, bool waitForKey,
                        bool beep) {
    ShowMessageRows(attribute1, text1, attribute2, text2 != nullptr ? text2 : "", waitForKey, beep);
}

void AskYesNo(int attribute, const char* prompt, bool beep, std::string& answer) {
    // The editing cursor comes back as it was, like the messages' does.
    const KeptState kept;
    const KeptPromptRows row23(23);
    Editor.CursorRow = 23;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();
    PutText(23, 0, attribute, prompt);
    if (beep) Beep();
    Editor.CursorColumn = static_cast<int>(std::strlen(prompt));
    SetCursor(23, Editor.CursorColumn);
    EditField(1, answer);
}

bool IsYes(const std::string& answer) { return answer == "y" || answer == "Y"; }
