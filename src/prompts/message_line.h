// Rows 23-24 as the message line: messages and yes/no questions, each
// putting back what it covered; the entry field is in entry_field.h.
#pragma once

#include <string>

#include "prompts/entry_field.h"  // EditField, which the questions use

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
// Whether a reply is yes: y or Y only.
bool IsYes(const std::string& answer);
