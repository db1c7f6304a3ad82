// The WildCat @-macros the editor offers on ALT-W.
#pragma once

constexpr int kMacroCount = 44;
constexpr int kMacroNameSize = 21;         // macro text with both "@", zero-padded
constexpr int kMacroDescriptionSize = 51;  // one-line description, zero-padded

struct MacroEntry {
    char Name[kMacroNameSize];
    char Description[kMacroDescriptionSize];
};
static_assert(sizeof(MacroEntry) == 72);

// In ascending order of the character codes of the names, which is why
// "@MEMO1@" and "@MEMO2@" come before "@MEMO@".
extern const MacroEntry MacroTable[kMacroCount];
