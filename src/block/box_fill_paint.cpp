#include "block/block_operations.h"

#include "block/block_marking.h"
#include "colour/colour_dialog.h"
#include "core/cursor.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "platform/memory.h"
#include "screen/frame.h"
#include "screen/palette.h"
#include "screen/video.h"

int BlockBoxStyle() { return Editor.CharacterSet <= 4 ? Editor.CharacterSet : 4; }

void BoxDraw(const BlockRectangle& block) {
    DrawFrame(block.Top, block.Left, block.Bottom, block.Right, BlockBoxStyle(), Editor.TextColor,
              false);
}

void BoxText(const BlockRectangle& block) {
    DrawFrame(block.Top, block.Left, block.Bottom, block.Right, BlockBoxStyle(), Editor.TextColor,
              true);
}

void FillBlock(const BlockRectangle& block) {
    Editor.CursorRow = kStatusRow;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();  // also shows the cursor again
    PutText(24, 0, Palette::Question, "Enter Char to Fill Marked Block  ");
    int character = 0;
    while (character == 0) {
        const KeyCode key = ReadKey();
        if (key == Key::Enter || key == Key::Esc) {
            RestoreDisplay();
            return;
        }
        if (key >= Key::F1 && key <= Key::F10) character = CharacterSetTable[Editor.CharacterSet][key - Key::F1];
        else if (key >= 1 && key <= 255) character = key;
        // Any other key gives no character: the prompt waits for one.
    }
    FillBlockCells(block, static_cast<uint8_t>(character), static_cast<uint8_t>(Editor.TextColor));
}

void DeleteBlock(const BlockRectangle& block) { FillBlockCells(block, ' ', static_cast<uint8_t>(Editor.ClearColor)); }

void FillBlockCells(const BlockRectangle& block, uint8_t character, uint8_t attribute) {
    const size_t count = BlockCellCount(block);
    Cell* cells = platform::Allocate<Cell>(count);
    if (cells != nullptr) {
        for (size_t i = 0; i < count; ++i) cells[i] = Cell{character, attribute};
        RestoreRect(block.Top, block.Left, block.Bottom, block.Right, cells);
        platform::Release(cells, count);
        return;
    }
    // Without the buffer, the same cells are written one by one.
    for (int row = block.Top; row <= block.Bottom; ++row) {
        for (int column = block.Left; column <= block.Right; ++column) {
            SetCursor(row, column);
            WriteCell(character, attribute);
        }
    }
}

void PaintBlock(const BlockRectangle& block) {
    const KeptState kept;  // the text colour is the user's again afterwards
    // The dialog copies the display (the block still highlighted) into the
    // page's image and brings it back when the user leaves with ESC.
    SelectColor(false);
    ScreenImage& image = *Editor.CurrentPage->Buffer;
    for (int row = block.Top; row <= block.Bottom; ++row)
        for (int column = block.Left; column <= block.Right; ++column)
            image.Cells[row][column].Attribute = static_cast<uint8_t>(Editor.TextColor);
}

void InsertBlockLine(const BlockRectangle& block) {
    ScrollWindow(kScrollDown, 1, block.Top, block.Left, block.Bottom, block.Right, Editor.ClearColor);
}

void DeleteBlockLine(const BlockRectangle& block) {
    ScrollWindow(kScrollUp, 1, block.Top, block.Left, block.Bottom, block.Right, Editor.ClearColor);
}
