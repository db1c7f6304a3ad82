#include "screen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace e2e {
namespace {

// The VGA palette, by PC colour number.
const unsigned kVgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
const char* const kColorNames[16] = {"black",      "blue",        "green",      "cyan",
                                      "red",        "magenta",     "brown",      "light grey",
                                      "dark grey",  "light blue",  "light green", "light cyan",
                                      "light red",  "light magenta", "yellow",   "white"};
const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// ANSI's colour bits are red 1, green 2, blue 4; the PC's blue 1, green 2,
// red 4.
int AnsiToPc(int ansi) { return (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

struct Color {
    enum Kind { Default, Indexed, Rgb } Type = Default;
    unsigned Value = 0;
};

struct Rendition {
    Color Foreground, Background;
    bool Bold = false, Dim = false, Italic = false, Underline = false, Blink = false, Reverse = false,
         Hidden = false, Strike = false;
};

// The PC colour of a terminal colour, or -1.
int PcColor(const Color& color, int defaultColor) {
    switch (color.Type) {
        case Color::Default: return defaultColor;
        case Color::Indexed: return color.Value < 16 ? AnsiToPc(static_cast<int>(color.Value)) : -1;
        case Color::Rgb:
            for (int pc = 0; pc < 16; ++pc)
                if (kVgaPalette[pc] == color.Value) return pc;
            return -1;
    }
    return -1;
}

std::string DescribeTerminalColor(const char* which, const Color& color) {
    char text[32];
    if (color.Type == Color::Indexed) std::snprintf(text, sizeof text, "%s=index%u", which, color.Value);
    else std::snprintf(text, sizeof text, "%s=#%06X", which, color.Value);
    return text;
}

std::string KeyOf(const Rendition& r) {
    const int foreground = PcColor(r.Foreground, 7);
    const int background = PcColor(r.Background, 0);
    std::string key;
    if (foreground >= 0 && background >= 0 && background < 8) {
        key = AttributeKey(foreground | background << 4 | (r.Blink ? 0x80 : 0));
    } else {
        key = foreground >= 0 ? "fg=" + std::to_string(foreground) : DescribeTerminalColor("fg", r.Foreground);
        key += ',';
        key += background >= 0 && background < 8 ? "bg=" + std::to_string(background)
                                                  : DescribeTerminalColor("bg", r.Background);
        if (r.Blink) key += "+blink";
    }
    if (r.Bold) key += "+bold";
    if (r.Dim) key += "+dim";
    if (r.Italic) key += "+italic";
    if (r.Underline) key += "+underline";
    if (r.Reverse) key += "+reverse";
    if (r.Hidden) key += "+hidden";
    if (r.Strike) key += "+strike";
    return key;
}

// Applies one SGR sequence's parameters ("1;38;2;170;0;0").
void ApplySgr(Rendition& r, const std::string& parameters) {
    // Sub-parameters ("38:2::r:g:b", with a colour-space field) are read as
    // the semicolon form ("38;2;r;g;b").
    std::vector<int> values;
    std::string group;
    for (char c : parameters + ";") {
        if (c != ';') {
            group += c;
            continue;
        }
        std::vector<int> fields;
        std::string field;
        for (char d : group + ":") {
            if (d == ':') {
                fields.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
                field.clear();
            } else {
                field += d;
            }
        }
        if (fields.size() == 6 && fields[1] == 2) fields.erase(fields.begin() + 2);
        values.insert(values.end(), fields.begin(), fields.end());
        group.clear();
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        if (v == 38 || v == 48) {
            Color color;
            if (i + 2 < values.size() && values[i + 1] == 5) {
                color = {Color::Indexed, static_cast<unsigned>(values[i + 2])};
                i += 2;
            } else if (i + 4 < values.size() && values[i + 1] == 2) {
                color = {Color::Rgb, static_cast<unsigned>(values[i + 2] << 16 | values[i + 3] << 8 | values[i + 4])};
                i += 4;
            } else {
                break;
            }
            (v == 38 ? r.Foreground : r.Background) = color;
        } else if (v == 0) r = Rendition{};
        else if (v == 1) r.Bold = true;
        else if (v == 2) r.Dim = true;
        else if (v == 3) r.Italic = true;
        else if (v == 4 || v == 21) r.Underline = true;
        else if (v == 5 || v == 6) r.Blink = true;
        else if (v == 7) r.Reverse = true;
        else if (v == 8) r.Hidden = true;
        else if (v == 9) r.Strike = true;
        else if (v == 22) r.Bold = r.Dim = false;
        else if (v == 23) r.Italic = false;
        else if (v == 24) r.Underline = false;
        else if (v == 25) r.Blink = false;
        else if (v == 27) r.Reverse = false;
        else if (v == 28) r.Hidden = false;
        else if (v == 29) r.Strike = false;
        else if (v >= 30 && v <= 37) r.Foreground = {Color::Indexed, static_cast<unsigned>(v - 30)};
        else if (v == 39) r.Foreground = {};
        else if (v >= 40 && v <= 47) r.Background = {Color::Indexed, static_cast<unsigned>(v - 40)};
        else if (v == 49) r.Background = {};
        else if (v >= 90 && v <= 97) r.Foreground = {Color::Indexed, static_cast<unsigned>(v - 90 + 8)};
        else if (v >= 100 && v <= 107) r.Background = {Color::Indexed, static_cast<unsigned>(v - 100 + 8)};
    }
}

// The length of the UTF-8 character that starts with this byte.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

std::vector<std::string> SplitGlyphs(const std::string& text) {
    std::vector<std::string> glyphs;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8Length(static_cast<unsigned char>(text[i]));
        glyphs.push_back(text.substr(i, length));
        i += length;
    }
    return glyphs;
}

std::string CursorLine(const Screen& screen) {
    if (!screen.CursorVisible) return "cursor hidden";
    return "cursor " + std::to_string(screen.CursorRow) + "," + std::to_string(screen.CursorColumn);
}

char LetterFor(Legend& legend, const std::string& key) {
    for (const auto& [letter, known] : legend)
        if (known == key) return letter;
    char letter = '?';
    if (key == "07") {
        letter = '.';
    } else {
        for (const char* candidate = kLetters; *candidate != '\0'; ++candidate) {
            bool used = false;
            for (const auto& entry : legend) used = used || entry.first == *candidate;
            if (!used) {
                letter = *candidate;
                break;
            }
        }
    }
    legend.emplace_back(letter, key);
    return letter;
}

std::string Pad(const std::string& text, size_t width) {
    // Widths count characters, not bytes: every glyph takes one column.
    const size_t shown = SplitGlyphs(text).size();
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

std::string LegendLine(const std::pair<char, std::string>& entry) {
    return std::string(1, entry.first) + " " + entry.second + " " + DescribeColor(entry.second);
}

}  // namespace

bool operator==(const Screen& a, const Screen& b) {
    if (a.CursorVisible != b.CursorVisible) return false;
    if (a.CursorVisible && (a.CursorRow != b.CursorRow || a.CursorColumn != b.CursorColumn)) return false;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (a.Glyphs[row][column] != b.Glyphs[row][column] || a.Colors[row][column] != b.Colors[row][column])
                return false;
    return true;
}

std::string AttributeKey(int attribute) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", attribute & 0xFF);
    return text;
}

std::string DescribeColor(const std::string& key) {
    if (key.size() < 2 || !std::isxdigit(static_cast<unsigned char>(key[0])) ||
        !std::isxdigit(static_cast<unsigned char>(key[1])) || (key.size() > 2 && key[2] != '+'))
        return "(not a PC colour)";
    const int attribute = static_cast<int>(std::strtol(key.substr(0, 2).c_str(), nullptr, 16));
    std::string text = attribute & 0x80 ? "blinking " : "";
    text += std::string(kColorNames[attribute & 0x0F]) + " on " + kColorNames[(attribute >> 4) & 7];
    return text;
}

// Walks a capture of `tmux capture-pane -p -e`: calls cell(row, column,
// glyph, rendition) for each character, the rendition in force carried from
// one row to the next as tmux writes it.
template <typename CellFunction>
void WalkCapture(const std::string& capture, CellFunction cell) {
    Rendition rendition;
    int row = 0, column = 0;
    for (size_t i = 0; i < capture.size();) {
        const unsigned char c = static_cast<unsigned char>(capture[i]);
        if (c == '\n') {
            ++row;
            column = 0;
            ++i;
        } else if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
            size_t end = i + 2;
            while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7e)) ++end;
            if (end < capture.size() && capture[end] == 'm') ApplySgr(rendition, capture.substr(i + 2, end - i - 2));
            i = end + 1;
        } else if (c == 0x1b) {
            i += 2;  // no other sequence is expected; skip it
        } else {
            const size_t length = Utf8Length(c);
            cell(row, column, capture.substr(i, length), rendition);
            ++column;
            i += length;
        }
    }
}

Screen ParseCapture(const std::string& capture, const PaneState& state) {
    Screen screen;
    for (auto& row : screen.Glyphs)
        for (std::string& glyph : row) glyph.assign(1, ' ');
    for (auto& row : screen.Colors)
        for (std::string& color : row) color.assign("07");
    WalkCapture(capture, [&](int row, int column, const std::string& glyph, const Rendition& rendition) {
        if (row >= kRows || column >= kColumns) return;
        screen.Glyphs[row][column] = glyph;
        screen.Colors[row][column] = KeyOf(rendition);
    });
    screen.CursorRow = state.CursorRow;
    screen.CursorColumn = state.CursorColumn;
    screen.CursorVisible = state.CursorVisible;
    return screen;
}

std::string WrittenOutsideCanvas(const std::string& capture) {
    const auto isDefault = [](const Rendition& r) {
        const Rendition plain;
        return r.Foreground.Type == Color::Default && r.Background.Type == Color::Default && r.Bold == plain.Bold &&
               r.Dim == plain.Dim && r.Italic == plain.Italic && r.Underline == plain.Underline &&
               r.Blink == plain.Blink && r.Reverse == plain.Reverse && r.Hidden == plain.Hidden &&
               r.Strike == plain.Strike;
    };
    std::string found;
    int shown = 0;
    WalkCapture(capture, [&](int row, int column, const std::string& glyph, const Rendition& rendition) {
        if ((row >= kRows || column >= kColumns) && (glyph != " " || !isDefault(rendition)) && shown++ < 5)
            found += std::to_string(row) + "," + std::to_string(column) + " '" + glyph + "' " + KeyOf(rendition) +
                     "\n";
    });
    return found;
}

GoldenText FormatScreen(const Screen& screen, const Legend& seed) {
    GoldenText golden;
    golden.Letters = seed;
    golden.CursorLine = CursorLine(screen);
    Legend used;
    for (int row = 0; row < kRows; ++row) {
        std::string text = "|", colors = "|";
        for (int column = 0; column < kColumns; ++column) {
            text += screen.Glyphs[row][column];
            const std::string& key = screen.Colors[row][column];
            colors += LetterFor(golden.Letters, key);
            bool listed = false;
            for (const auto& entry : used) listed = listed || entry.second == key;
            if (!listed) used.emplace_back(LetterFor(golden.Letters, key), key);
        }
        golden.TextRows.push_back(text + "|");
        golden.ColorRows.push_back(colors + "|");
    }
    golden.Letters = used;  // only the letters this screen uses, in order of appearance
    return golden;
}

std::string GoldenFileText(const GoldenText& golden, const std::string& title) {
    std::string text = "# " + title + "\n";
    text += golden.CursorLine + "\n";
    text += "text\n";
    for (const std::string& row : golden.TextRows) text += row + "\n";
    text += "colours\n";
    for (const std::string& row : golden.ColorRows) text += row + "\n";
    text += "legend\n";
    for (const auto& entry : golden.Letters) text += LegendLine(entry) + "\n";
    return text;
}

bool ParseGolden(const std::string& text, Screen& screen, Legend& legend, std::string& error) {
    std::vector<std::string> lines;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    const size_t legendStart = 2 + kRows + 1 + kRows;
    if (lines.size() <= legendStart || lines[1] != "text" || lines[2 + kRows] != "colours" ||
        lines[legendStart] != "legend") {
        error = "not a golden screen (expected a cursor line, text, 25 rows, colours, 25 rows, legend)";
        return false;
    }
    const std::string& cursor = lines[0];
    if (cursor == "cursor hidden") {
        screen.CursorVisible = false;
    } else if (std::sscanf(cursor.c_str(), "cursor %d,%d", &screen.CursorRow, &screen.CursorColumn) == 2) {
        screen.CursorVisible = true;
    } else {
        error = "bad cursor line: " + cursor;
        return false;
    }
    legend.clear();
    for (size_t i = legendStart + 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t end = line.find(' ', 2);
        if (line.size() < 3 || line[1] != ' ') {
            error = "bad legend line: " + line;
            return false;
        }
        legend.emplace_back(line[0], line.substr(2, end == std::string::npos ? std::string::npos : end - 2));
    }
    for (int row = 0; row < kRows; ++row) {
        const std::string& textRow = lines[2 + row];
        const std::string& colorRow = lines[3 + kRows + row];
        const std::vector<std::string> glyphs = SplitGlyphs(textRow);
        if (glyphs.size() != kColumns + 2 || glyphs.front() != "|" || glyphs.back() != "|" ||
            colorRow.size() != kColumns + 2 || colorRow.front() != '|' || colorRow.back() != '|') {
            error = "row " + std::to_string(row) + " is not 80 cells between bars";
            return false;
        }
        for (int column = 0; column < kColumns; ++column) {
            screen.Glyphs[row][column] = glyphs[column + 1];
            const char letter = colorRow[column + 1];
            std::string key;
            for (const auto& entry : legend)
                if (entry.first == letter) key = entry.second;
            if (key.empty()) {
                error = std::string("colour letter '") + letter + "' is not in the legend";
                return false;
            }
            screen.Colors[row][column] = key;
        }
    }
    return true;
}

std::string SideBySide(const Screen& expected, const Legend& expectedLegend, const Screen& actual) {
    const GoldenText left = FormatScreen(expected, expectedLegend);
    const GoldenText right = FormatScreen(actual, expectedLegend);
    const size_t width = kColumns + 4;
    std::ostringstream out;
    auto line = [&](bool differs, const std::string& a, const std::string& b) {
        out << (differs ? "* " : "  ") << Pad(a, width) << b << "\n";
    };
    // A line of carets under the cells that differ.
    auto carets = [&](int row, bool colors) {
        std::string marks = " ";
        bool any = false;
        for (int column = 0; column < kColumns; ++column) {
            const bool differs = colors ? expected.Colors[row][column] != actual.Colors[row][column]
                                         : expected.Glyphs[row][column] != actual.Glyphs[row][column];
            marks += differs ? '^' : ' ';
            any = any || differs;
        }
        if (any) out << "  " << std::string(width, ' ') << marks << "\n";
    };
    line(false, "expected", "actual");
    line(left.CursorLine != right.CursorLine && (expected.CursorVisible || actual.CursorVisible), left.CursorLine,
         right.CursorLine);
    line(false, "text", "text");
    for (int row = 0; row < kRows; ++row) {
        line(left.TextRows[row] != right.TextRows[row], left.TextRows[row], right.TextRows[row]);
        carets(row, false);
    }
    line(false, "colours", "colours");
    for (int row = 0; row < kRows; ++row) {
        bool differs = false;
        for (int column = 0; column < kColumns; ++column)
            differs = differs || expected.Colors[row][column] != actual.Colors[row][column];
        line(differs, left.ColorRows[row], right.ColorRows[row]);
        carets(row, true);
    }
    line(false, "legend", "legend");
    for (size_t i = 0; i < std::max(left.Letters.size(), right.Letters.size()); ++i)
        line(false, i < left.Letters.size() ? LegendLine(left.Letters[i]) : "",
             i < right.Letters.size() ? LegendLine(right.Letters[i]) : "");
    return out.str();
}

}  // namespace e2e
