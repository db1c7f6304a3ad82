// The block menu's operations that change the marked block where it stands.
// Each reads BlockRect and runs once; ALT-B puts row 24 and the cursor back.
#pragma once

#include <cstdint>

// The frame style for the selected character set: sets 1-4 draw their own
// line style, sets 5-10 the blank one.
int BlockBoxStyle();
// The border of the block in TextColor; the inside becomes spaces.
void BoxDraw();
// The border only; the inside keeps its characters and colours.
void BoxText();
// Asks for a character (F1-F10 give the selected set's characters) and fills
// the block with it in TextColor. Enter or ESC cancels.
void FillBlock();
// Spaces in ClearColor over the block.
void DeleteBlock();
// Every cell of the block gets this character and attribute: prepared in
// memory and written as one rectangle, or cell by cell without memory.
void FillBlockCells(uint8_t character, uint8_t attribute);
// The colour dialog chooses a colour; the block's cells in the current page's
// image take it, characters kept. TextColor is put back afterwards.
void PaintBlock();
// The block's rows move down one (Insert Line) or up one (Delete Line); the
// row that comes free is spaces in ClearColor. Nothing outside moves.
void InsertBlockLine();
void DeleteBlockLine();
