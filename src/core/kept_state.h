// What a command keeps of the editor's state while it runs, and puts back
// when it returns, on whichever path: the editing cursor (and the hardware
// cursor on it), the cursor shape, TextColor and ClearColor.
#pragma once

class KeptState {
public:
    // Remembers the state as it is now.
    KeptState();
    // Puts back what is kept: the fields, then the hardware cursor at the
    // editing cursor with the kept shape. Nothing is put back while an
    // exception passes (the test backend ends a script or the program so;
    // the editor itself raises none): the state stays as it was left.
    ~KeptState();
    KeptState(const KeptState&) = delete;
    KeptState& operator=(const KeptState&) = delete;

    // What is put back. A command that ends with the cursor elsewhere on
    // purpose sets it here (ALT-T's "n" leaves it at (0, 0)).
    int CursorRow;
    int CursorColumn;
    int CursorStartLine;
    int CursorEndLine;
    int TextColor;
    int ClearColor;

private:
    int exceptionsAtStart_;  // exceptions in flight when the state was kept
};

// Both colours 15 for a command's prompts: the rows it clears become spaces
// in 0x0F and what is typed shows bright white.
void UsePromptColors();
