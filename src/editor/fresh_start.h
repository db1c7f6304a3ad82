// A fresh start of the editor inside one process: the headless backend runs
// the editor many times over (the tests and the fuzzers), each run as the
// program would start.
#pragma once

// Lets go of everything an earlier run holds (the undo history, every page
// and page image, the clipboard), puts the marked block and the whole EditorState back as at
// program start.
void ResetEditorState();
