#include "prompts/entry_field.h"

#include <algorithm>

#include "core/cursor.h"
#include "core/read_key.h"
#include "platform/cp437.h"
#include "platform/terminal_notice.h"
#include "screen/palette.h"
#include "screen/video.h"

bool IsFieldCharacter(KeyCode key) { return TypedCharacter(key) >= 0; }

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

namespace {

// Sets the cursor shape for an insert-mode value: block for insert,
// underline for overwrite.
void ShowModeCursor(int insertMode) {
    Editor.CursorStartLine = insertMode != 0 ? 0 : 6;
    Editor.CursorEndLine = 7;
    SetCursorShape(Editor.CursorStartLine, Editor.CursorEndLine);
}

// The bytes a field cell gives back: what it was made from while it still
// shows that, else the UTF-8 of the glyph it shows.
std::string TextOfCell(int character, const std::string& source) {
    if (!source.empty() && platform::GlyphOfText(source).Code == character) return source;
    return std::string(platform::Cp437Utf8(static_cast<uint8_t>(character)));
}

// An open field on the cursor row: its columns, the end of its text, and the
// bytes each of its cells stands for, which move as the cells move, so that
// a character the PC set cannot show, or a byte that is not UTF-8, comes
// back as it came in.
class OpenField {
public:
    explicit OpenField(int maxLength)
        : start_(Editor.CursorColumn),
          // The field, and the cursor's place after its last character, stay
          // inside the row: a field that would reach column 79 ends before it.
          limit_(start_ + std::max(0, std::min(maxLength, 79 - start_))),
          end_(start_),
          oneCharacter_(limit_ - start_ == 1) {}

    // Shows the initial text in the colour of the cell the field starts on,
    // as many of its glyphs as the field holds, with the cursor after them.
    void ShowInitialText(const std::string& text) {
        int character = 0, attribute = 0;
        ReadCell(character, attribute);
        for (size_t at = 0; at < text.size() && end_ < limit_; ++end_) {
            const platform::TextGlyph glyph = platform::GlyphOfText(std::string_view(text).substr(at));
            sources_[end_] = text.substr(at, glyph.Length);
            SetCursor(Editor.CursorRow, end_);
            WriteCell(glyph.Code, attribute);
            at += glyph.Length;
        }
        MoveTo(end_);
    }

    // Acts on a key that neither enters nor leaves the field; a key it has
    // no use for goes to otherKey.
    void Act(KeyCode key, const std::function<void(KeyCode)>& otherKey) {
        if (IsFieldCharacter(key)) {
            Type(key);
            return;
        }
        const int column = Editor.CursorColumn;
        switch (key) {
            case Key::Backspace:
                if (column != start_) {
                    MoveTo(column - 1);
                    RemoveAtCursor();
                }
                break;
            case Key::Del:
                // Del at or after the end of the text removes nothing.
                if (column != start_ && column < end_) RemoveAtCursor();
                break;
            case Key::Left:
                if (column > start_) CursorLeft();
                break;
            case Key::Right:
                if (column < limit_ && column < end_) CursorRight();
                break;
            case Key::Home: MoveTo(start_); break;
            case Key::End: MoveTo(end_); break;
            case Key::Ins:
                Editor.InsertMode = Editor.InsertMode != 0 ? 0 : -1;
                ShowModeCursor(Editor.InsertMode);
                break;
            default:  // Ctrl-Enter and every other key are ignored, unless the caller takes them
                if (otherKey) {
                    otherKey(key);
                    SetCursor(Editor.CursorRow, column);
                }
                break;
        }
    }

    // Esc: the field gives nothing back.
    void Forget() { end_ = start_; }

    // The text the field shows, read from the display; the old text stays
    // when the field is empty.
    void ReadBack(std::string& text) const {
        if (end_ == start_) return;
        text.clear();
        for (int column = start_; column < end_; ++column) {
            int character = 0, attribute = 0;
            SetCursor(Editor.CursorRow, column);
            ReadCell(character, attribute);
            text += TextOfCell(character, sources_[column]);
        }
    }

    int Start() const { return start_; }

private:
    void MoveTo(int column) {
        Editor.CursorColumn = column;
        SetCursor(Editor.CursorRow, column);
    }

    // A printable key, in TextColor: appended, typed over the character at
    // the cursor, or (in insert mode) pushed in, the field's last cell going.
    // A one-character field takes it in place of the one shown.
    void Type(KeyCode key) {
        const int character = TypedCharacter(key);
        if (oneCharacter_) {
            MoveTo(start_);
            end_ = limit_;
        } else if (Editor.CursorColumn >= limit_) {
            return;
        } else if (Editor.InsertMode != 0) {
            OpenCellAtCursor();
        } else if (Editor.CursorColumn >= end_) {
            end_ += 1;  // overwriting inside the text leaves its length alone
        }
        sources_[Editor.CursorColumn] = std::string(platform::Cp437Utf8(static_cast<uint8_t>(character)));
        const int insertMode = Editor.InsertMode;
        Editor.InsertMode = 0;
        TypeChar(character);
        Editor.InsertMode = insertMode;
    }

    // Only the field's own cells move right; the last one is pushed out.
    void OpenCellAtCursor() {
        const int column = Editor.CursorColumn;
        Cell cells[80];
        SaveRect(Editor.CursorRow, column, Editor.CursorRow, limit_ - 1, cells);
        RestoreRect(Editor.CursorRow, column + 1, Editor.CursorRow, limit_ - 1, cells);
        for (int c = limit_ - 1; c > column; --c) sources_[c] = std::move(sources_[c - 1]);
        SetCursor(Editor.CursorRow, column);
        if (end_ < limit_) end_ += 1;
    }

    // The character at the cursor goes; the field's cells after it move
    // left and its last cell becomes a grey blank.
    void RemoveAtCursor() {
        const int column = Editor.CursorColumn;
        DeleteChar(limit_ - 1, Palette::Plain);
        for (int c = column; c < limit_ - 1; ++c) sources_[c] = std::move(sources_[c + 1]);
        sources_[limit_ - 1].clear();
        end_ -= 1;
    }

    const int start_;         // the cursor column on entry
    const int limit_;         // the column just past the field
    int end_;                 // the column just after the text
    const bool oneCharacter_;  // a one-character answer field
    std::string sources_[80];  // by column: the bytes the cell stands for
};

}  // namespace

bool EditField(int maxLength, std::string& text, KeyCode firstKey, const std::function<void(KeyCode)>& otherKey) {
    const TextEntryKeys keys;
    const int callerInsertMode = Editor.InsertMode;
    OpenField field(maxLength);
    Editor.InsertMode = 0;  // the field always starts in overwrite mode
    ShowModeCursor(0);
    SetCursor(Editor.CursorRow, field.Start());  // under the editing cursor
    if (!text.empty()) field.ShowInitialText(text);

    bool entered = false;
    for (;;) {
        const KeyCode key = firstKey != 0 ? firstKey : ReadKey();
        firstKey = 0;
        if (key == Key::Enter) {
            entered = true;
            break;
        }
        // A click leaves the field as Esc does: a question is answered no, a
        // name is not taken.
        if (key == Key::Esc || IsMouse(key, MouseAction::Press)) {
            field.Forget();
            break;
        }
        field.Act(key, otherKey);
    }

    field.ReadBack(text);
    Editor.CursorColumn = field.Start();
    Editor.InsertMode = callerInsertMode;
    ShowModeCursor(callerInsertMode);
    return entered;
}
