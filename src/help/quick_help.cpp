#include "help/quick_help.h"

#include <cstdio>
#include <cstring>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "help/help_table.h"
#include "screen/frame.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

constexpr int kFirstHelpRow = 6;
constexpr int kLeftEntries = 13;  // entries 0-12 on the left, the rest on the right

void PutHelpEntry(int row, int keyColumn, const HelpEntry& entry) {
    PutText(row, keyColumn, Palette::HelpKey, entry.KeyName);
    PutText(row, keyColumn + 6, Palette::HelpText, entry.Description);
}

// The title centred in a green double-line box over rows 0-2.
void DrawHelpTitle() {
    char title[64];
    std::snprintf(title, sizeof title, "Tessela %s Quick Help Reference", VersionText);
    const int length = static_cast<int>(std::strlen(title));
    const int left = (84 - length) / 2;
    DrawFrame(0, left, 2, left + length + 4, 1, Palette::HelpTitleFrame, false);
    PutText(1, left + 2, Palette::HelpTitle, title);
}

}  // namespace

void QuickHelp() {
    const KeptState kept;
    SaveScreen(*Editor.CurrentPage->Buffer);
    // No cursor blinks on the help screen while it waits.
    HideCursor();
    ClearScreen();  // every blank in the current clear-screen colour
    DrawHelpTitle();
    PutText(4, 0, Palette::HelpText, "Commands:");
    for (int i = 0; i < kLeftEntries; ++i) {
        PutHelpEntry(kFirstHelpRow + i, 0, HelpTable[i]);
        if (kLeftEntries + i < kHelpEntryCount) PutHelpEntry(kFirstHelpRow + i, 40, HelpTable[kLeftEntries + i]);
    }
    for (const HelpPiece& piece : HelpFooterTable) PutText(piece.Row, piece.Column, piece.Color, piece.Text);
    PutText(kStatusRow, 27, Palette::Title, "Press Any Key To Return");
    ReadAnyKey();  // any key ends the help and does nothing else
    RestoreScreen(*Editor.CurrentPage->Buffer);
}
