// How a load of a file into the drawing ended, and what the user is told.
#pragma once

#include <cstddef>

enum class LoadOutcome {
    NotLoaded,     // no page could be had, or the user gave the load up: the drawing is as it was
    Whole,         // the drawing is the whole file
    Part,          // a page could not be had: the pages read so far stay
    TooManyPages,  // the file goes on beyond kMaxPages pages: the first ones stay
    Cut,           // lines wider than 80 columns were cut
    Unmapped,      // characters of UTF-8 art had no code page 437 form and show as ?
};

// Whether the drawing holds the file as it is, so that a save may replace it.
inline bool HoldsWholeFile(LoadOutcome outcome) { return outcome == LoadOutcome::Whole; }

// Tells the user how a load that did not read the whole file ended, on the
// message line until a key: "Unable to Allocate New Screen Page", "Pages
// Beyond 9999 Were Not Loaded", "Lines Wider Than 80 Columns Were Cut" or
// "N Characters Without A PC Form Shown As ?" (unmapped: their number).
void ReportLoadOutcome(LoadOutcome outcome, size_t unmapped = 0);
