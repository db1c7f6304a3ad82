// Rows 23-24 as the message line: messages, yes/no questions and the one-line
// text entry field, each putting back what it covered.
#pragma once

#include <string>

#include "core/editor_state.h"  // KeyCode

// Clears a message row (23 or 24) from column 0 in ClearColor; the editing
// cursor and the hardware cursor go to its column 0.
void ClearMessageRow(int row);

// A one-row message on row 23; with waitForKey it stays until a key.
void ShowMessage(int attribute, const char* text, bool waitForKey, bool beep);
// The same over rows 23 and 24.
void ShowTwoLineMessage(int attribute1, const char* text1, int attribute2, const char* text2, bool waitForKey,
                        bool beep);
// Asks on row 23; answer holds the default reply on entry (empty or one
// character) and the reply on return. The caller decides what counts as yes.
void AskYesNo(int attribute, const char* prompt, bool beep, std::string& answer);
// The text entry field at the editing cursor, maxLength cells wide. The text
// is UTF-8: it shows as its code page 437 glyphs and comes back byte for
// byte where it was not edited; typed PC characters beyond ASCII come back
// as their UTF-8. Enter gives the text the field shows, or keeps the old one
// when the field is empty; Esc keeps the old one. Returns true for Enter.
// A firstKey other than 0 acts as the first key typed into the field.
bool EditField(int maxLength, std::string& text, KeyCode firstKey = 0);

// Whether a reply is yes: y or Y only.
bool IsYes(const std::string& answer);

// A typed text without the blanks at its end.
std::string WithoutTrailingBlanks(std::string text);

// Whether a key types a character into a field: printable ASCII, and the PC
// characters beyond it that a UTF-8 keyboard gives.
bool IsFieldCharacter(KeyCode key);
