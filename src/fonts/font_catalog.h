// The fonts ALT-N offers: every font of the TheDraw font files (*.tdf) in
// the user's font directory ($XDG_DATA_HOME/tessela/fonts), in the fonts
// installed with the program and in the current directory, a bundle's fonts
// one by one.
#pragma once

#include <string>
#include <vector>

#include "codec/tdf_font.h"

struct FontEntry {
    std::string File;   // the path it was read from
    int Number = 1;     // its place in the file, from 1
    TdfFont Font;
};

struct FontCatalog {
    std::vector<FontEntry> Fonts;
    int Unreadable = 0;  // .tdf files left out: unreadable, or not whole fonts
    // The first of them, and why it was left out (the reader's words).
    std::string FirstUnreadable;
    std::string UnreadableReason;
};

// The directories looked in, in order: the user's, then the installed ones
// (beside the program: ../share/tessela/fonts, and fonts/ of a build tree),
// then the current directory. A directory is looked in once however it is
// named.
std::vector<std::string> FontDirectories();

// The fonts of every .tdf file (any case) of the directories, each file
// once, in the directories' order and by name within each.
FontCatalog FindFonts(const std::vector<std::string>& directories);
