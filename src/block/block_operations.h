// The block menu's operations that change the marked block where it stands.
// Each is given the marked block and runs once; ALT-B puts row 24 and the
// cursor back.
#pragma once

#include <cstdint>

#include "block/block_marking.h"

// The frame style for the selected character set: sets 1-4 draw their own
// line style, sets 5-10 the blank one.
int BlockBoxStyle();
// The border of the block in TextColor; the inside becomes spaces.
void BoxDraw(const BlockRectangle& block);
// The border only; the inside keeps its characters and colours.
void BoxText(const BlockRectangle& block);
// Asks for a character (F1-F10 give the selected set's characters) and fills
// the block with it in TextColor. Enter or ESC cancels.
void FillBlock(const BlockRectangle& block);
// Spaces in ClearColor over the block.
void DeleteBlock(const BlockRectangle& block);
// Every cell of the block gets this character and attribute: prepared in
// memory and written as one rectangle, or cell by cell without memory.
void FillBlockCells(const BlockRectangle& block, uint8_t character, uint8_t attribute);
// The colour dialog chooses a colour; the block's cells in the current page's
// image take it, characters kept. TextColor is put back afterwards.
void PaintBlock(const BlockRectangle& block);
// The block's rows move down one (Insert Line) or up one (Delete Line); the
// row that comes free is spaces in ClearColor. Nothing outside moves.
void InsertBlockLine(const BlockRectangle& block);
void DeleteBlockLine(const BlockRectangle& block);
