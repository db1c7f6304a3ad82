// The texts of the quick help screen.
#pragma once

constexpr int kHelpEntryCount = 19;
constexpr int kHelpKeySize = 6;
constexpr int kHelpDescriptionSize = 34;

struct HelpEntry {
    char KeyName[kHelpKeySize];          // zero-padded
    char Description[kHelpDescriptionSize];  // zero-padded
};
static_assert(sizeof(HelpEntry) == 40);

// Entries 0-12 make the left column from row 6, entries 13-18 the right
// column; entry 18 is empty and shows nothing.
extern const HelpEntry HelpTable[kHelpEntryCount];

// The keys of rows 20-23 that the two columns leave out: each piece a text at
// its row and column in its colour.
struct HelpPiece {
    int Row;
    int Column;
    int Color;
    const char* Text;
};
constexpr int kHelpFooterCount = 16;
extern const HelpPiece HelpFooterTable[kHelpFooterCount];
