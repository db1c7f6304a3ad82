#include "help/help_table.h"

#include "screen/palette.h"

const HelpEntry HelpTable[kHelpEntryCount] = {
    {"ALT-A", "Change Text Color"},
    {"ALT-B", "Block Commands"},
    {"ALT-C", "Clear Screen"},
    {"ALT-D", "Set Default Clear Screen Color"},
    {"ALT-E", "Page Commands"},
    {"ALT-H", "Display Quick Help"},
    {"ALT-I", "Insert Line"},
    {"ALT-K", "Delete a File"},
    {"ALT-L", "Load File"},
    {"ALT-O", "Change Drive/Dir"},
    {"ALT-P", "Paste Cut Block"},
    {"ALT-S", "Save Screen to File"},
    {"ALT-T", "Run Dos Command"},
    {"ALT-U", "Use Color Under Cursor"},
    {"ALT-W", "Insert WildCat Macro"},
    {"ALT-X", "Exit Tessela"},
    {"ALT-Y", "Delete Line"},
    {"ALT-Z", "Shell to DOS"},
    {"ALT-G", "Blink or Bright Backgrounds"},
};

// Key names in yellow, what they do in bright white.
const HelpPiece HelpFooterTable[kHelpFooterCount] = {
    {20, 0, Palette::HelpKey, "PgUp"},
    {20, 5, Palette::HelpText, "Place Cursor at Row 1 Column 1"},
    {20, 40, Palette::HelpKey, "ALT F1-F10"},
    {20, 51, Palette::HelpText, "Select Character Sets 1-10"},
    {21, 0, Palette::HelpKey, "PgDn"},
    {21, 5, Palette::HelpText, "Place Cursor at Row 24 Column 80"},
    {21, 40, Palette::HelpKey, "CTRL-END"},
    {21, 49, Palette::HelpText, "Delete to End of Line"},
    {22, 0, Palette::HelpKey, "HOME"},
    {22, 5, Palette::HelpText, "Place Cursor at Start of Line"},
    {22, 40, Palette::HelpKey, "CTRL-PGUP"},
    {22, 50, Palette::HelpText, "Previous Page (if multi page)"},
    {23, 0, Palette::HelpKey, "END "},
    {23, 5, Palette::HelpText, "Place Cursor at End of Line"},
    {23, 40, Palette::HelpKey, "CTRL-PGDN"},
    {23, 50, Palette::HelpText, "Next Page (if multi page)"},
};
