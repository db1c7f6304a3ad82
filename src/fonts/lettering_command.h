// ALT-N: big letters in a TheDraw font. The font list opens; choosing a
// font starts lettering at the cursor: each typed character is drawn in the
// font there and the cursor moves past it and the letter spacing; SPACE
// moves on by the font's space width; Enter goes to the next line of
// letters (the font's height below where this line started, at its first
// column); Backspace takes the last letter, space or line back; ESC ends.
// A letter the font lacks, or one that would run past the right edge or the
// foot of the page, is not drawn and the bell sounds. Colour fonts keep
// their colours; block and outline letters are in the text colour, outline
// letters in the outline style chosen in the list. The main loop makes the
// whole command one undo step.
#pragma once

void LetteringCommand();
