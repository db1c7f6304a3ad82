#include "screen/message_line.h"

#include <algorithm>
#include <cstring>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "platform/cp437.h"
#include "screen/palette.h"
#include "screen/video.h"

void ClearMessageRow(int row) {
    Editor.CursorRow = row;
    Editor.CursorColumn = 0;
    SetCursor(row, 0);
    ClearToEndOfRow();
}

namespace {

// A message on row 23, or on rows 23 and 24 when text2 is given: the rows are
// kept, blanked in ClearColor and written; after the bell and the key they
// come back, and so does the editing cursor.
void ShowMessageRows(int attribute1, const char* text1, int attribute2, const char* text2, bool waitForKey,
                     bool beep) {
    const KeptState kept;
    const int lastRow = text2 != nullptr ? 24 : 23;
    Cell* saved = lastRow == 24 ? Editor.MessageRowsSave : Editor.MessageRowSave;
    SaveRect(23, 0, lastRow, 79, saved);
    for (int r = 23; r <= lastRow; ++r) ClearMessageRow(r);
    PutText(23, 0, attribute1, text1);
    if (text2 != nullptr) PutText(24, 0, attribute2, text2);
    if (beep) Beep();
    if (waitForKey) ReadAnyKey();
    RestoreRect(23, 0, lastRow, 79, saved);
}

}  // namespace

void ShowMessage(int attribute, const char* text, bool waitForKey, bool beep) {
    ShowMessageRows(attribute, text, 0, nullptr, waitForKey, beep);
}

void ShowTwoLineMessage(int attribute1, const char* text1, int attribute2, const char* text2, bool waitForKey,
                        bool beep) {
    ShowMessageRows(attribute1, text1, attribute2, text2 != nullptr ? text2 : "", waitForKey, beep);
}

void AskYesNo(int attribute, const char* prompt, bool beep, std::string& answer) {
    // The editing cursor comes back as it was, like the messages' does.
    const KeptState kept;
    SaveRect(23, 0, 23, 79, Editor.MessageRowSave);
    Editor.CursorRow = 23;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();
    PutText(23, 0, attribute, prompt);
    if (beep) Beep();
    Editor.CursorColumn = static_cast<int>(std::strlen(prompt));
    SetCursor(23, Editor.CursorColumn);
    EditField(1, answer);
    RestoreRect(23, 0, 23, 79, Editor.MessageRowSave);
}

namespace {

// Sets the cursor shape for an insert-mode value: block for insert,
// underline for overwrite.
void ShowModeCursor(int insertMode) {
    Editor.CursorStartLine = insertMode != 0 ? 0 : 6;
    Editor.CursorEndLine = 7;
    SetCursorShape(Editor.CursorStartLine, Editor.CursorEndLine);
}

}  // namespace

bool IsYes(const std::string& answer) { return answer == "y" || answer == "Y"; }

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool IsFieldCharacter(KeyCode key) { return (key >= 32 && key <= 126) || (key >= 128 && key <= 255); }

namespace {

// What each cell of a field's row stands for, by column: the bytes of the
// text it shows a glyph of. The cells move as the field's cells move, so that
// a character the PC set cannot show, or a byte that is not UTF-8, comes back
// as it came in.
struct FieldSources {
    std::string Text[80];

    // The cells from `from` to last - 1 move one column right.
    void ShiftRight(int from, int last) {
        for (int column = last; column > from; --column) Text[column] = std::move(Text[column - 1]);
    }
    // The cells from from + 1 to last move one column left; last is blank.
    void ShiftLeft(int from, int last) {
        for (int column = from; column < last; ++column) Text[column] = std::move(Text[column + 1]);
        Text[last].clear();
    }
};

// The bytes a field cell gives back: what it was made from while it still
// shows that, else the UTF-8 of the glyph it shows.
std::string TextOfCell(int character, const std::string& source) {
    if (!source.empty() && platform::GlyphOfText(source).Code == character) return source;
    return std::string(platform::Cp437Utf8(static_cast<uint8_t>(character)));
}

// Shows the initial text from the start column in the given attribute, as
// many of its glyphs as the field holds; returns the column after the last.
int ShowInitialText(const std::string& text, int start, int limit, int attribute, FieldSources& sources) {
    int column = start;
    for (size_t at = 0; at < text.size() && column < limit; ++column) {
        const platform::TextGlyph glyph = platform::GlyphOfText(std::string_view(text).substr(at));
        sources.Text[column] = text.substr(at, glyph.Length);
        SetCursor(Editor.CursorRow, column);
        WriteCell(glyph.Code, attribute);
        at += glyph.Length;
    }
    return column;
}

}  // namespace

bool EditField(int maxLength, std::string& text, KeyCode firstKey) {
    const int start = Editor.CursorColumn;
    // The field, and the cursor's place after its last character, stay inside
    // the row: a field that would reach column 79 ends one column before it.
    maxLength = std::max(0, std::min(maxLength, 79 - start));
    const int limit = start + maxLength;  // the column just past the field
    int end = start;                      // the column just after the text
    const int callerInsertMode = Editor.InsertMode;
    FieldSources sources;
    Editor.InsertMode = 0;
    ShowModeCursor(0);
    SetCursor(Editor.CursorRow, start);  // the field starts under the editing cursor

    if (!text.empty()) {
        // The initial text shows in the colour of the cell the field starts on.
        int character = 0, attribute = 0;
        ReadCell(character, attribute);
        end = ShowInitialText(text, start, limit, attribute, sources);
        Editor.CursorColumn = end;
        SetCursor(Editor.CursorRow, end);
    }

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
            end = start;
            break;
        }
        if (IsFieldCharacter(key)) {
            if (maxLength == 1) {
                // A one-character field takes the key in place of the one shown.
                Editor.CursorColumn = start;
                SetCursor(Editor.CursorRow, start);
                end = limit;
            } else if (Editor.CursorColumn >= limit) {
                continue;
            } else if (Editor.InsertMode != 0) {
                // Only the field's own cells move; the last one is pushed out.
                Cell cells[80];
                SaveRect(Editor.CursorRow, Editor.CursorColumn, Editor.CursorRow, limit - 1, cells);
                RestoreRect(Editor.CursorRow, Editor.CursorColumn + 1, Editor.CursorRow, limit - 1, cells);
                sources.ShiftRight(Editor.CursorColumn, limit - 1);
                SetCursor(Editor.CursorRow, Editor.CursorColumn);
                if (end < limit) end += 1;
            } else if (Editor.CursorColumn >= end) {
                end += 1;  // overwriting inside the text leaves its length alone
            }
            sources.Text[Editor.CursorColumn] = std::string(platform::Cp437Utf8(static_cast<uint8_t>(key)));
            const int insertMode = Editor.InsertMode;
            Editor.InsertMode = 0;
            TypeChar(key);
            Editor.InsertMode = insertMode;
            continue;
        }
        switch (key) {
            case Key::Backspace:
                if (Editor.CursorColumn != start) {
                    Editor.CursorColumn -= 1;
                    SetCursor(Editor.CursorRow, Editor.CursorColumn);
                    DeleteChar(limit - 1, Palette::Plain);
                    sources.ShiftLeft(Editor.CursorColumn, limit - 1);
                    end -= 1;
                }
                break;
            case Key::Del:
                // Del at or after the end of the text removes nothing.
                if (Editor.CursorColumn != start && Editor.CursorColumn < end) {
                    DeleteChar(limit - 1, Palette::Plain);
                    sources.ShiftLeft(Editor.CursorColumn, limit - 1);
                    end -= 1;
                }
                break;
            case Key::Left:
                if (Editor.CursorColumn > start) CursorLeft();
                break;
            case Key::Right:
                if (Editor.CursorColumn < limit && Editor.CursorColumn < end) CursorRight();
                break;
            case Key::Home:
                Editor.CursorColumn = start;
                SetCursor(Editor.CursorRow, start);
                break;
            case Key::End:
                Editor.CursorColumn = end;
                SetCursor(Editor.CursorRow, end);
                break;
            case Key::Ins:
                Editor.InsertMode = Editor.InsertMode != 0 ? 0 : -1;
                ShowModeCursor(Editor.InsertMode);
                break;
            default:
                break;  // Ctrl-Enter and every other key are ignored
        }
    }

    if (end > start) {
        text.clear();
        for (int column = start; column < end; ++column) {
            int character = 0, attribute = 0;
            SetCursor(Editor.CursorRow, column);
            ReadCell(character, attribute);
            text += TextOfCell(character, sources.Text[column]);
        }
    }
    Editor.CursorColumn = start;
    Editor.InsertMode = callerInsertMode;
    ShowModeCursor(callerInsertMode);
    return entered;
}
