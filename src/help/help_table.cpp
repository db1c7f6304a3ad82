#include "help/help_table.h"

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

// Key names in yellow (14), what they do in bright white (15).
const HelpPiece HelpFooterTable[kHelpFooterCount] = {
    {20, 0, 14, "PgUp"},
    {20, 5, 15, "Place Cursor at Row 1 Column 1"},
    {20, 40, 14, "ALT F1-F10"},
    {20, 51, 15, "Select Character Sets 1-10"},
    {21, 0, 14, "PgDn"},
    {21, 5, 15, "Place Cursor at Row 24 Column 80"},
    {21, 40, 14, "CTRL-END"},
    {21, 49, 15, "Delete to End of Line"},
    {22, 0, 14, "HOME"},
    {22, 5, 15, "Place Cursor at Start of Line"},
    {22, 40, 14, "CTRL-PGUP"},
    {22, 50, 15, "Previous Page (if multi page)"},
    {23, 0, 14, "END "},
    {23, 5, 15, "Place Cursor at End of Line"},
    {23, 40, 14, "CTRL-PGDN"},
    {23, 50, 15, "Next Page (if multi page)"},
};
