#include "fonts/lettering_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "codec/lettering.h"
#include "core/editor_state.h"
#include "core/cursor.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "fonts/font_catalog.h"
#include "fonts/font_list.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// One thing lettering did, as Backspace takes it back: where the cursor
// was before it, and for a letter the box it drew over as it was.
struct LetteringStep {
    int Row;
    int Column;
    int Width = 0;  // 0: a space or a new line, which drew nothing
    int Height = 0;
    std::vector<Cell> Under;  // the cells under the letter, row by row
};

class Lettering {
public:
    Lettering(const FontEntry& entry, ScreenImage& page)
        : font_(entry.Font), page_(page), colours_{static_cast<uint8_t>(Editor.TextColor), LetteringOutlineStyle},
          lineRow_(Editor.CursorRow), lineColumn_(Editor.CursorColumn), row_(lineRow_), column_(lineColumn_) {}

    // Reads keys until ESC; the cursor stays where the next letter would go
    // (within the page).
    void Run() {
        ShowPrompt();
        for (;;) {
            Editor.CursorRow = std::min(row_, kLastDrawingRow);
            Editor.CursorColumn = std::min(column_, kScreenColumns - 1);
            SetCursor(Editor.CursorRow, Editor.CursorColumn);
            const KeyCode key = ReadKey();
            if (key == Key::Esc) return;
            if (key == Key::Enter || key == Key::CtrlEnter) NewLine();
            else if (key == Key::Backspace) TakeBack();
            else if (key == Key::Space) Advance(font_.SpaceWidth());
            // Any PC character typed is a letter: one beyond ASCII (é, ░, ☺)
            // too, which no font has, so it rings the bell as a missing one.
            else if (const int character = TypedCharacter(key); character > 0)
                Letter(static_cast<uint8_t>(character));
        }
    }

private:
    void ShowPrompt() {
        ClearMessageRow(kStatusRow);
        std::string text = "Lettering in " + font_.Name + ": type, ENTER next line, BACKSPACE takes back, ESC ends";
        PutText(kStatusRow, 0, Palette::Text, text.substr(0, kScreenColumns).c_str());
    }

    // Shows rows of the page image on the display, where the main loop's
    // history sees them.
    void Show(int top, int height) {
        const int bottom = std::min(top + height - 1, kLastDrawingRow);
        if (top <= bottom) RestoreRect(top, 0, bottom, kScreenColumns - 1, &page_.Cells[top][0]);
    }

    void Letter(uint8_t character) {
        const Glyph* glyph = font_.GlyphFor(character);
        if (glyph == nullptr || column_ + glyph->Width > kScreenColumns || row_ + glyph->Height > kLastDrawingRow + 1) {
            Beep();
            return;
        }
        LetteringStep step{row_, column_, glyph->Width, glyph->Height, {}};
        for (int r = 0; r < glyph->Height; ++r)
            for (int c = 0; c < glyph->Width; ++c) step.Under.push_back(page_.Cells[row_ + r][column_ + c]);
        DrawLetter(page_, kLastDrawingRow, font_, *glyph, row_, column_, colours_);
        Show(row_, glyph->Height);
        steps_.push_back(std::move(step));
        column_ += glyph->Width + font_.Spacing;
    }

    void Advance(int columns) {
        steps_.push_back(LetteringStep{row_, column_, 0, 0, {}});
        column_ += columns;
    }

    void NewLine() {
        steps_.push_back(LetteringStep{row_, column_, 0, 0, {}});
        lineRow_ += font_.Height();
        row_ = lineRow_;
        column_ = lineColumn_;
    }

    void TakeBack() {
        if (steps_.empty()) {
            Beep();
            return;
        }
        const LetteringStep step = std::move(steps_.back());
        steps_.pop_back();
        size_t i = 0;
        for (int r = 0; r < step.Height; ++r)
            for (int c = 0; c < step.Width; ++c) page_.Cells[step.Row + r][step.Column + c] = step.Under[i++];
        if (step.Width > 0) Show(step.Row, step.Height);
        if (step.Row != row_ && step.Width == 0) lineRow_ = step.Row;  // back over a new line
        row_ = step.Row;
        column_ = step.Column;
    }

    const TdfFont& font_;
    ScreenImage& page_;
    const LetterColours colours_;
    int lineRow_, lineColumn_;  // where the line of letters being typed starts
    int row_, column_;          // where the next letter goes
    std::vector<LetteringStep> steps_;
};

}  // namespace

void LetteringCommand() {
    ScreenImage& page = *Editor.CurrentPage->Buffer;
    const FontCatalog catalog = FindFonts(FontDirectories());
    int chosen = -1;
    {
        const KeptState kept;  // the list leaves the cursor and colours as they were
        if (catalog.Fonts.empty()) {
            ShowMessage(Palette::Error, catalog.Unreadable > 0 ? "No Whole Fonts Found" : "No Fonts Found", true, true);
            return;
        }
        SaveScreen(page);
        HideCursor();
        chosen = PickFont(catalog);
        RestoreScreen(page);
    }
    if (chosen >= 0) Lettering(catalog.Fonts[chosen], page).Run();
}
