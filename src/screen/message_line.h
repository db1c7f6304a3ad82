// Rows 23-24 as the message line: messages, yes/no questions and the one-line
// text entry field, each putting back what it covered.
#pragma once

// Clears a message row (23 or 24) from column 0 in ClearColor; the editing
// cursor and the hardware cursor go to its column 0.
void ClearMessageRow(int row);

// A one-row message on row 23; with waitForKey it stays until a key.
void ShowMessage(int attribute, const char* text, bool waitForKey, bool beep);
// The same over rows 23 and 24.
void ShowTwoLineMessage(int attribute1, const char* text1, int attribute2, const char* text2, bool waitForKey,
                        bool beep);
// Asks on row 23; answer (two bytes) holds the default reply on entry and the
// reply on return. The caller decides what counts as yes.
void AskYesNo(int attribute, const char* prompt, bool beep, char answer[2]);
// The text entry field at the hardware cursor, maxLength wide. On Enter the
// buffer (at least maxLength + 1 bytes) holds the text typed; on Esc, or an
// empty field, it keeps what it held.
void EditField(int maxLength, char* buffer);
