#include "fonts/font_list.h"

#include <algorithm>
#include <string>

#include "codec/lettering.h"
#include "codec/outline_style.h"
#include "core/editor_state.h"
#include "core/read_key.h"
#include "screen/frame.h"
#include "screen/palette.h"
#include "screen/video.h"

int LetteringOutlineStyle = 0;

namespace {

constexpr int kNameColumn = 2;
constexpr int kTypeColumn = 16;
constexpr int kHeightColumn = 25;
constexpr int kFileColumn = 35;
constexpr int kSeparatorRow = kFontPreviewTop - 1;
constexpr int kFrameStyle = 1;  // double lines
// "╡ TheDraw Fonts ╞" in code page 437, laid over the top line of the frame.
constexpr char kTitle[] = "\xB5 TheDraw Fonts \xC6";
constexpr int kTitleColumn = 31;
constexpr int kPreviewLeft = 2, kPreviewRight = 77;

// Text into a row of the image from a column on, in an attribute, up to
// column `last`.
void Compose(ScreenImage& image, int row, int column, const std::string& text, int attribute, int last = 78) {
    for (size_t i = 0; i < text.size() && column <= last; ++i, ++column)
        image.Cells[row][column] = Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(attribute)};
}

void ComposeFrame(ScreenImage& image) {
    ComposeScreenFrame(image, kFrameStyle, Palette::Menu);
    // The line between the list and the preview: ╟───╢.
    for (int column = 1; column < 79; ++column) image.Cells[kSeparatorRow][column].Character = 0xC4;
    image.Cells[kSeparatorRow][0].Character = 0xC7;
    image.Cells[kSeparatorRow][79].Character = 0xB6;
    Compose(image, 0, kTitleColumn, kTitle, Palette::Menu);
}

// The help on row 24: the keys and what they do.
void ComposeHelp(ScreenImage& image) {
    for (int column = 0; column < kScreenColumns; ++column) image.Cells[kStatusRow][column] = Cell{' ', Palette::Plain};
    int column = 0;
    for (const auto& [key, text] : {std::pair{"\x18\x19 PgUp PgDn", " Select  "}, {"\x1B\x1A", " Outline Style  "},
                                    {"ENTER", " Letter With It  "}, {"ESC", " Aborts"}}) {
        Compose(image, kStatusRow, column, key, Palette::Key, 79);
        column += static_cast<int>(std::string(key).size());
        Compose(image, kStatusRow, column, text, Palette::Text, 79);
        column += static_cast<int>(std::string(text).size());
    }
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ComposeEntry(ScreenImage& image, int row, const FontEntry& entry, bool highlighted) {
    const int name = highlighted ? Palette::Highlight : Palette::Menu;
    const int label = highlighted ? Palette::HighlightLabel : Palette::MenuLabel;
    for (int column = kNameColumn; column <= 78; ++column) image.Cells[row][column] = Cell{' ', uint8_t(label)};
    Compose(image, row, kNameColumn, entry.Font.Name, name);
    Compose(image, row, kTypeColumn, FontTypeName(entry.Font.Type), label);
    Compose(image, row, kHeightColumn, std::to_string(entry.Font.Height()) + " rows", label);
    std::string file = FileName(entry.File);
    if (entry.Number > 1 || entry.Font.Name.empty()) file += " #" + std::to_string(entry.Number);
    Compose(image, row, kFileColumn, file, label);
}

// The letters of the preview, side by side from the left of the preview
// area, as many as fit; the style line for an outline font.
void ComposePreview(ScreenImage& image, const TdfFont& font) {
    const LetterColours colours{static_cast<uint8_t>(Editor.TextColor), LetteringOutlineStyle};
    int column = kPreviewLeft;
    for (const char character : PreviewText(font)) {
        const Glyph* glyph = font.GlyphFor(static_cast<uint8_t>(character));
        if (column + glyph->Width - 1 > kPreviewRight) break;
        DrawLetter(image, kFontPreviewBottom, font, *glyph, kFontPreviewTop, column, colours);
        column += glyph->Width + font.Spacing;
    }
    if (font.Type == FontType::Outline)
        Compose(image, kSeparatorRow, 3, " Outline Style " + std::to_string(LetteringOutlineStyle) + " ",
                Palette::MenuLabel);
}

// The reader's reason in brackets, in at most `room` characters: when it is
// longer, cut after its last whole word that fits and marked ".." (empty
// when not even one word does).
std::string BracketedReason(const std::string& reason, size_t room) {
    if (reason.size() + 4 <= room) return " (" + reason + ") ";
    if (room < 7) return " ";
    const size_t cut = reason.rfind(' ', room - 6);
    return cut == std::string::npos || cut == 0 ? " " : " (" + reason.substr(0, cut) + "..) ";
}

// A font file left out is named on the frame's bottom line, the message
// line, with the reader's reason, for as long as the list shows.
void ComposeUnreadable(ScreenImage& image, const FontCatalog& catalog) {
    if (catalog.Unreadable == 0) return;
    std::string text = catalog.Unreadable > 1 ? " Font Files Unreadable: " : " Font File Unreadable: ";
    text += FileName(catalog.FirstUnreadable);
    if (catalog.Unreadable > 1) text += " And " + std::to_string(catalog.Unreadable - 1) + " More";
    const size_t room = kPreviewRight - kPreviewLeft + 1;
    text += text.size() < room ? BracketedReason(catalog.UnreadableReason, room - text.size()) : " ";
    Compose(image, kLastDrawingRow, kPreviewLeft, text, Palette::Error, kPreviewRight);
}

void ShowList(const FontCatalog& catalog, int first, int selected) {
    ScreenImage image;
    ComposeFrame(image);
    ComposeHelp(image);
    for (int row = 0; row < kFontListRows && first + row < static_cast<int>(catalog.Fonts.size()); ++row)
        ComposeEntry(image, kFontListTop + row, catalog.Fonts[first + row], first + row == selected);
    ComposePreview(image, catalog.Fonts[selected].Font);
    ComposeUnreadable(image, catalog);
    RestoreScreen(image);
}

// Where the list stands: the font highlighted and the first one shown.
struct ListPosition {
    int Count;
    int Selected = 0;
    int First = 0;

    void MoveTo(int entry) {
        Selected = std::clamp(entry, 0, Count - 1);
        if (Selected < First) First = Selected;
        if (Selected >= First + kFontListRows) First = Selected - kFontListRows + 1;
    }
    // The font on a screen row, or -1.
    int EntryOnRow(int row) const {
        const int entry = First + row - kFontListTop;
        return row >= kFontListTop && row < kFontListTop + kFontListRows && entry < Count ? entry : -1;
    }
};

// A click on a font selects it, a second click on it chooses it; the wheel
// moves the selection. True when a font is chosen.
bool Click(ListPosition& list, int& clicked) {
    const MouseEvent& event = LastMouse();
    if (event.Action == MouseAction::WheelUp || event.Action == MouseAction::WheelDown) {
        list.MoveTo(list.Selected + (event.Action == MouseAction::WheelUp ? -1 : 1));
        clicked = -1;
        return false;
    }
    if (event.Action != MouseAction::Press || event.Button != 0) return false;
    const int entry = event.Column >= 1 && event.Column <= 78 ? list.EntryOnRow(event.Row) : -1;
    if (entry < 0) return false;
    if (entry == clicked && entry == list.Selected) return true;
    list.MoveTo(entry);
    clicked = entry;
    return false;
}

}  // namespace

std::string PreviewText(const TdfFont& font) {
    std::string text;
    for (const char character : std::string("ABC123"))
        if (font.GlyphFor(static_cast<uint8_t>(character)) && text.size() < 4) text += character;
    return text.empty() ? font.Characters().substr(0, 4) : text;
}

int PickFont(const FontCatalog& catalog) {
    ListPosition list{static_cast<int>(catalog.Fonts.size())};
    int clicked = -1;  // the font the last click went to, while nothing else moved the selection
    for (;;) {
        ShowList(catalog, list.First, list.Selected);
        const KeyCode key = ReadKey();
        if (key != Key::Mouse) clicked = -1;
        switch (key) {
            case Key::Up: list.MoveTo(list.Selected - 1); break;
            case Key::Down: list.MoveTo(list.Selected + 1); break;
            case Key::PgUp: list.MoveTo(list.Selected - kFontListRows); break;
            case Key::PgDn: list.MoveTo(list.Selected + kFontListRows); break;
            case Key::Home: list.MoveTo(0); break;
            case Key::End: list.MoveTo(list.Count - 1); break;
            case Key::Left: LetteringOutlineStyle = (LetteringOutlineStyle + kOutlineStyles - 1) % kOutlineStyles; break;
            case Key::Right: LetteringOutlineStyle = (LetteringOutlineStyle + 1) % kOutlineStyles; break;
            case Key::Mouse:
                if (Click(list, clicked)) return list.Selected;
                break;
            case Key::Enter:
            case Key::CtrlEnter: return list.Selected;
            case Key::Esc: return -1;
            default: break;
        }
    }
}
