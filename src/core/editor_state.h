// The editor's one global record and the globals beside it. The record types
// every subsystem shares come with it from shared/types.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_identity.h"
#include "shared/types.h"

// Sizes of the editor's texts (zero-terminated byte strings).
constexpr size_t kNameTextSize = 70;       // FileName: the 69 characters the name field gives

// The whole working state of the editor. There is exactly one; it lives for
// the whole run and every subsystem reads and writes its fields directly.
// (The BIOS parameter blocks of the PC have no counterpart: our display
// services take their values as arguments and carry no state between calls.)
struct EditorState {
    ScreenPage FirstPage;             // page 1; part of this record, never freed
    int ClearColor = 7;               // colour of every blank the screen layer makes
    int PageCount = 1;                // number of pages in the drawing
    char FileName[kNameTextSize] = {};  // name of the file last loaded; offered when saving
    int CursorRow = 0;                // editing cursor row, 0-23 (24 only while a prompt is drawn)
    int CursorColumn = 0;             // editing cursor column, 0-79
    int CursorEndLine = 7;            // bottom scan line of the text cursor; always 7
    int CursorStartLine = 6;          // top scan line: 6 underline (overwrite), 0 block (insert)
    int PageNumber = 1;               // 1-based position of CurrentPage in the list
    int TextColor = 15;               // colour of typed characters, boxes, fills and paints
    int CharacterSet = 0;             // selected character set 0-9 (shown as 1-10)
    ScreenPage* CurrentPage = nullptr;  // the page shown on the display
    int InsertMode = 0;               // 0 overwrite, -1 insert
    std::string CurrentDirectory;     // the working directory as the picker shows it
    platform::FileIdentity FileOnDisk;  // FileName's file as the last load or save of it left it
    std::string FileSauce;            // the SAUCE record (comment block first) of the file loaded; empty for none
};

extern EditorState Editor;

// The working directory when the program started; the exit returns to it.
extern std::string StartDirectory;

// The version shown in the help title and the shell's message line.
extern const char* const VersionText;

// Ten sets of ten characters: F1-F10 type characters 1-10 of the selected set.
extern const uint8_t CharacterSetTable[10][10];
