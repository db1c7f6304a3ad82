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

void BoxDraw() {
    DrawFrame(BlockRect.Top, BlockRect.Left, BlockRect.Bottom, BlockRect.Right, BlockBoxStyle(), Editor.TextColor,
              false);
}

void BoxText() {
    DrawFrame(BlockRect.Top, BlockRect.Left, BlockRect.Bottom, BlockRect.Right, BlockBoxStyle(), Editor.TextColor,
              true);
}

void FillBlock() {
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
    FillBlockCells(static_cast<uint8_t>(character), static_cast<uint8_t>(Editor.TextColor));
}

void DeleteBlock() { FillBlockCells(' ', static_cast<uint8_t>(Editor.ClearColor)); }

void FillBlockCells(uint8_t character, uint8_t attribute) {
    const size_t count = BlockCellCount();
    Cell* cells = platform::Allocate<Cell>(count);
    if (cells != nullptr) {
        for (size_t i = 0; i < count; ++i) cells[i] = Cell{character, attribute};
        RestoreRect(BlockRect.Top, BlockRect.Left, BlockRect.Bottom, BlockRect.Right, cells);
        platform::Release(cells, count);
        return;
    }
    // Without the buffer, the same cells are written one by one.
    for (int row = BlockRect.Top; row <= BlockRect.Bottom; ++row) {
        for (int column = BlockRect.Left; column <= BlockRect.Right; ++column) {
            SetCursor(row, column);
            WriteCell(character, attribute);
        }
    }
}

void PaintBlock() {
    const KeptState kept;  // the text colour is the user's again afterwards
    // The dialog copies the display (the block still highlighted) into the
    // page's image and brings it back when the user leaves with ESC.
    SelectColor(false);
    ScreenImage& image = *Editor.CurrentPage->Buffer;
    for (int row = BlockRect.Top; row <= BlockRect.Bottom; ++row)
        for (int column = BlockRect.Left; column <= BlockRect.Right; ++column)
            image.Cells[row][column].Attribute = static_cast<uint8_t>(Editor.TextColor);
}

void InsertBlockLine() {
    ScrollWindow(kScrollDown, 1, BlockRect.Top, BlockRect.Left, BlockRect.Bottom, BlockRect.Right, Editor.ClearColor);
}

void DeleteBlockLine() {
    ScrollWindow(kScrollUp, 1, BlockRect.Top, BlockRect.Left, BlockRect.Bottom, BlockRect.Right, Editor.ClearColor);
}
