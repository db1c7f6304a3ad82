#include "prompts/entry_field.h"

#include <algorithm>
#include <vector>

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

// One character of an open field: the glyph it shows, in its colour, and
// the bytes it stands for, so that a character the PC set cannot show, or a
// byte that is not UTF-8, comes back as it came in.
struct FieldCell {
    int Character = ' ';
    int Attribute = 0;
    std::string Source;
};

// An open field on the cursor row. It keeps its text, up to its capacity,
// and shows the part of it that its columns hold: a text longer than the
// columns scrolls, so that the cursor always stands on a shown cell or just
// after the text. Past the text the row shows what it showed when the field
// opened.
class OpenField {
public:
    OpenField(int capacity, int width)
        : start_(Editor.CursorColumn),
          // The field, and the cursor's place after its last character, stay
          // inside the row: a field that would reach column 79 ends before it.
          width_(static_cast<size_t>(std::max(0, std::min(width, 79 - start_)))),
          capacity_(static_cast<size_t>(std::max(0, capacity))),
          oneCharacter_(capacity_ == 1 && width_ == 1) {
        if (width_ > 0) SaveRect(Editor.CursorRow, start_, Editor.CursorRow, start_ + static_cast<int>(width_) - 1, under_);
    }

    // Shows the initial text in the colour of the cell the field starts on,
    // as many of its glyphs as the field holds, with the cursor after them.
    void ShowInitialText(const std::string& text) {
        for (size_t at = 0; at < text.size() && text_.size() < capacity_;) {
            const platform::TextGlyph glyph = platform::GlyphOfText(std::string_view(text).substr(at));
            text_.push_back({glyph.Code, under_[0].Attribute, text.substr(at, glyph.Length)});
            at += glyph.Length;
        }
        cursor_ = text_.size();
        Show();
    }

    // Acts on a key that neither enters nor leaves the field; a key it has
    // no use for goes to otherKey.
    void Act(KeyCode key, const std::function<void(KeyCode)>& otherKey) {
        if (IsFieldCharacter(key)) {
            Type(key);
            Show();
            return;
        }
        switch (key) {
            case Key::Backspace:
                if (cursor_ != 0) text_.erase(text_.begin() + static_cast<long>(--cursor_));
                break;
            case Key::Del:
                // Del at or after the end of the text, or in the first
                // column, removes nothing.
                if (cursor_ != 0 && cursor_ < text_.size()) text_.erase(text_.begin() + static_cast<long>(cursor_));
                break;
            case Key::Left:
                if (cursor_ > 0) cursor_ -= 1;
                break;
            case Key::Right:
                if (cursor_ < text_.size()) cursor_ += 1;
                break;
            case Key::Home: cursor_ = 0; break;
            case Key::End: cursor_ = text_.size(); break;
            case Key::Ins:
                Editor.InsertMode = Editor.InsertMode != 0 ? 0 : -1;
                ShowModeCursor(Editor.InsertMode);
                break;
            default:  // Ctrl-Enter and every other key are ignored, unless the caller takes them
                if (otherKey) otherKey(key);
                break;
        }
        Show();
    }

    // Esc: the field gives nothing back.
    void Forget() { text_.clear(); }

    // The text the field holds; the old text stays when the field is empty.
    void ReadBack(std::string& text) const {
        if (text_.empty()) return;
        text.clear();
        for (const FieldCell& cell : text_) text += TextOfCell(cell.Character, cell.Source);
    }

    int Start() const { return start_; }

private:
    // A printable key, in TextColor: appended, typed over the character at
    // the cursor, or (in insert mode) pushed in, the text's last character
    // going when the field is full. A one-character field takes it in place
    // of the one shown.
    void Type(KeyCode key) {
        const int character = TypedCharacter(key);
        FieldCell cell{character, Editor.TextColor,
                       std::string(platform::Cp437Utf8(static_cast<uint8_t>(character)))};
        if (oneCharacter_) {
            text_.assign(1, std::move(cell));
            cursor_ = 1;
            return;
        }
        if (cursor_ >= capacity_) return;
        if (Editor.InsertMode != 0) {
            if (text_.size() == capacity_) text_.pop_back();
            text_.insert(text_.begin() + static_cast<long>(cursor_), std::move(cell));
        } else if (cursor_ < text_.size()) {
            text_[cursor_] = std::move(cell);  // overwriting inside the text leaves its length alone
        } else {
            text_.push_back(std::move(cell));
        }
        cursor_ += 1;
    }

    // Scrolls as little as keeps the cursor shown and the columns full, then
    // draws the shown part and puts the cursor on its column.
    void Show() {
        const size_t length = text_.size();
        if (offset_ + width_ > length) offset_ = length > width_ ? length - width_ : 0;
        if (cursor_ < offset_) offset_ = cursor_;
        const size_t lastShown = cursor_ < length ? cursor_ + 1 : cursor_;
        if (lastShown > offset_ + width_) offset_ = lastShown - width_;
        for (size_t column = 0; column < width_; ++column) {
            const size_t at = offset_ + column;
            SetCursor(Editor.CursorRow, start_ + static_cast<int>(column));
            if (at < length) WriteCell(text_[at].Character, text_[at].Attribute);
            else WriteCell(under_[column].Character, under_[column].Attribute);
        }
        Editor.CursorColumn = start_ + static_cast<int>(cursor_ - offset_);
        SetCursor(Editor.CursorRow, Editor.CursorColumn);
    }

    const int start_;           // the cursor column on entry
    const size_t width_;        // the columns the field shows
    const size_t capacity_;     // the most characters it holds
    const bool oneCharacter_;   // a one-character answer field
    Cell under_[80];            // the row's cells under the field when it opened
    std::vector<FieldCell> text_;
    size_t cursor_ = 0;         // the cursor's place in the text
    size_t offset_ = 0;         // the first character shown
};

// The field and its loop, for either kind.
bool RunField(OpenField& field, std::string& text, KeyCode firstKey, const std::function<void(KeyCode)>& otherKey) {
    const TextEntryKeys keys;
    const int callerInsertMode = Editor.InsertMode;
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

}  // namespace

bool EditField(int maxLength, std::string& text, KeyCode firstKey, const std::function<void(KeyCode)>& otherKey) {
    const int room = std::min(maxLength, 79 - Editor.CursorColumn);
    OpenField field(room, room);
    return RunField(field, text, firstKey, otherKey);
}

bool EditLongField(int maxLength, std::string& text, KeyCode firstKey, const std::function<void(KeyCode)>& otherKey) {
    OpenField field(maxLength, 79 - Editor.CursorColumn);
    return RunField(field, text, firstKey, otherKey);
}
