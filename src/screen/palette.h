// The colours of the program's own screens, by role: one home for each, so a
// prompt, a menu or a message takes its colours from here and never writes a
// number. Each is a PC attribute (background and blink in the high nibble,
// foreground in the low one).
#pragma once

namespace Palette {

// Every prompt, message and menu.
constexpr int Text = 0x0E;            // texts and labels: yellow on black
constexpr int Key = 0x0F;             // key names: bright white on black
constexpr int Typed = 0x0F;           // typed text, and the blanks of a prompt's rows: bright white on black
constexpr int Error = 0x0C;           // errors: light red on black
constexpr int Title = 0x0A;           // titles: light green on black
constexpr int Menu = 0x1F;            // menu boxes and lists: bright white on blue
constexpr int MenuLabel = 0x1E;       // the labels in a menu or list: yellow on blue
constexpr int Highlight = 0x7F;       // a highlighted list row: bright white on light grey
constexpr int HighlightLabel = 0x7E;  // the labels of a highlighted row: yellow on light grey
constexpr int Question = 0x0F;        // a question answered on the spot: bright white on black
constexpr int Plain = 0x07;           // the blanks under an overlay's prompts and in a field: grey on black

// The file picker.
constexpr int PickerList = 0x70;      // the names: black on light grey
constexpr int PickerSelected = 0x0F;  // the selected name: bright white on black

// The status line's fields (the colour sample shows the text colour itself).
constexpr int StatusPosition = 0x0A;       // "(rr,cc)": light green on black
constexpr int StatusMode = 0x0C;           // "Text": light red on black
constexpr int StatusInsert = 0x0B;         // "INS": light cyan on black
constexpr int StatusPage = 0x0D;           // "Pg nn,nn": light magenta on black
constexpr int StatusSet = 0x0E;            // "Set:nn": yellow on black
constexpr int StatusSetCharacters = 0x1E;  // the set's ten characters: yellow on blue

// The title screen.
constexpr int TitleName = 0x0F;     // the program's name: bright white on black
constexpr int TitleRelease = 0x0C;  // its release: light red on black

// The quick help screen names keys the other way round.
constexpr int HelpKey = 0x0E;         // key names: yellow on black
constexpr int HelpText = 0x0F;        // what they do: bright white on black
constexpr int HelpTitleFrame = 0x2F;  // the title's frame: bright white on green
constexpr int HelpTitle = 0x20;       // the title: black on green

// The colour dialog.
constexpr int DialogFunctionKey = 0x0C;  // F1-F6: light red on black
constexpr int DialogOff = 0x07;          // an indicator that is off: grey on black
constexpr int DialogBlinkOn = 0x8F;      // the blink indicator on: blinking bright white on black

}  // namespace Palette
