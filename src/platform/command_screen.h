// The screen of a command's pseudo-terminal: 80 x 25 cells that start as a
// copy of the display memory and take the command's output as a terminal
// would, colours and all. Escape sequences are obeyed or dropped, never shown.
#pragma once

#include <cstddef>

#include "shared/types.h"

namespace platform {

class CommandScreen {
public:
    // Answers the terminal owes the command (to a cursor position query, say)
    // go to reply.
    using ReplyFunction = void (*)(const char* bytes, size_t length, void* target);

    // The screen starts as the image with its cursor at (row, column).
    CommandScreen(const ScreenImage& start, int row, int column, ReplyFunction reply, void* replyTarget);
    ~CommandScreen();
    CommandScreen(const CommandScreen&) = delete;
    CommandScreen& operator=(const CommandScreen&) = delete;

    // False when the screen's memory could not be had: nothing else may be
    // called then.
    bool Ready() const;

    // The command's output, as it comes.
    void Feed(const char* bytes, size_t length);

    // The screen as PC cells: characters in code page 437 (what it lacks as
    // "?"), colours as attributes (the 16 colours as they are, others the
    // nearest of them; bold brightens the eight dark ones).
    void CopyTo(ScreenImage& image) const;
    void Cursor(int& row, int& column, bool& visible) const;

    struct State;

private:
    State* state;
};

// The code page 437 code for a character a command wrote: ASCII as it is, the
// PC's other glyphs by their Unicode look, "?" for anything else.
uint8_t CodeForCharacter(char32_t character);

// The nearest of the PC's 16 colours to an RGB colour.
int NearestPcColor(int red, int green, int blue);

// The nearest PC colour to one of the terminal's 256 colour numbers.
int PcColorFromIndex(int index);

// Whether a character takes two columns on a terminal (East Asian wide
// characters, most emoji).
bool IsDoubleWidth(char32_t character);

}  // namespace platform
