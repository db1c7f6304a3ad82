#include "font_text.h"

#include <array>
#include <map>
#include <optional>
#include <sstream>

#include "platform/cp437.h"

namespace {

// The code page 437 code of a Unicode character, or nothing.
std::optional<uint8_t> Cp437Code(char32_t character) {
    if (character >= 0x20 && character < 0x7f) return static_cast<uint8_t>(character);
    for (int code = 1; code < 256; ++code)
        if (platform::Cp437Table[code] == character) return static_cast<uint8_t>(code);
    return std::nullopt;
}

// The code page 437 codes of a UTF-8 text, or nothing when a character is
// not in the set (or the text is not UTF-8).
std::optional<std::vector<uint8_t>> Cp437Codes(std::string_view text) {
    std::vector<uint8_t> codes;
    while (!text.empty()) {
        if (static_cast<uint8_t>(text[0]) < 0x80) {  // ASCII, which the decoder leaves to its callers
            if (text[0] < 0x20 || text[0] == 0x7f) return std::nullopt;
            codes.push_back(static_cast<uint8_t>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        const platform::Utf8Character character = platform::DecodeUtf8(text);
        if (!character.Valid) return std::nullopt;
        const auto code = Cp437Code(character.Value);
        if (!code) return std::nullopt;
        codes.push_back(*code);
        text.remove_prefix(character.Length);
    }
    return codes;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

struct Parser {
    std::vector<TdfFont>& Fonts;
    std::map<uint8_t, uint8_t> Keys;  // colour key -> attribute, of the font being read
    Glyph* Current = nullptr;         // the letter being read

    std::string Font(const std::vector<std::string>& words) {
        if (words.size() != 4) return "a font line is: font NAME TYPE SPACING";
        TdfFont font;
        if (words[1].size() > kMaxFontNameLength) return "the name is longer than 12";
        font.Name = words[1];
        if (words[2] == "outline") font.Type = FontType::Outline;
        else if (words[2] == "block") font.Type = FontType::Block;
        else if (words[2] == "colour") font.Type = FontType::Colour;
        else return "the type is outline, block or colour";
        if (words[3].find_first_not_of("0123456789") != std::string::npos || words[3].size() > 2 ||
            std::stoi(words[3]) > kMaxLetterSpacing)
            return "the spacing is 0 to 40";
        font.Spacing = std::stoi(words[3]);
        Fonts.push_back(font);
        Keys.clear();
        Current = nullptr;
        return "";
    }

    std::string Colour(const std::vector<std::string>& words) {
        if (Fonts.empty() || Fonts.back().Type != FontType::Colour) return "colour keys are for colour fonts";
        if (words.size() != 3 || words[1].size() != 1 || words[2].size() != 2 ||
            words[2].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return "a colour line is: colour K HH";
        Keys[static_cast<uint8_t>(words[1][0])] = static_cast<uint8_t>(std::stoi(words[2], nullptr, 16));
        return "";
    }

    std::string Char(const std::vector<std::string>& words) {
        if (Fonts.empty()) return "a letter before any font line";
        if (words.size() != 2 || words[1].size() != 1 || words[1][0] < kFirstFontCharacter || words[1][0] > '~')
            return "a char line is: char C, C one of ! to ~";
        const int index = words[1][0] - kFirstFontCharacter;
        TdfFont& font = Fonts.back();
        if (font.Present[index]) return "the letter " + words[1] + " is drawn twice";
        font.Present[index] = true;
        Current = &font.Glyphs[index];
        return "";
    }

    std::string Row(const std::string& line) {
        if (!Current) return "a row before any char line";
        const size_t end = line.find('|', 1);
        if (end == std::string::npos) return "a row is ended by |";
        const auto cells = Cp437Codes(std::string_view(line).substr(1, end - 1));
        if (!cells) return "a character of the row is not in code page 437";
        const TdfFont& font = Fonts.back();
        std::vector<Cell> row;
        for (const uint8_t code : *cells) {
            if (code == 13) return "a row cannot hold ♪ (code 13, the row end)";
            row.push_back(Cell{code, 0});
        }
        const std::string rest = line.substr(end + 1);
        if (font.Type == FontType::Colour) {
            if (rest.size() != row.size() + 1 || rest.back() != '|') return "a colour row is |cells|keys| with a key per cell";
            for (size_t i = 0; i < row.size(); ++i) {
                const auto key = Keys.find(static_cast<uint8_t>(rest[i]));
                if (key == Keys.end()) return std::string("the colour key ") + rest[i] + " has no colour line";
                row[i].Attribute = key->second;
            }
        } else if (!rest.empty()) {
            return "text after the row's closing |";
        }
        if (static_cast<int>(row.size()) > kMaxGlyphWidth) return "a row wider than 30";
        if (Current->Height == kMaxGlyphHeight) return "a letter taller than 12";
        Current->Rows.push_back(std::move(row));
        Current->Height = static_cast<int>(Current->Rows.size());
        Current->Width = std::max(Current->Width, static_cast<int>(Current->Rows.back().size()));
        return "";
    }

    std::string Line(const std::string& line) {
        if (line.empty() || line[0] == '#') return "";
        if (line[0] == '|') return Row(line);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) return "";
        if (words[0] == "font") return Font(words);
        if (words[0] == "colour") return Colour(words);
        if (words[0] == "char") return Char(words);
        return "unknown line (font, colour, char or a |row|)";
    }
};

}  // namespace

bool ParseFontText(std::string_view text, std::vector<TdfFont>& fonts, std::string& error) {
    fonts.clear();
    Parser parser{fonts, {}, nullptr};
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const std::string problem = parser.Line(line); !problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    for (const TdfFont& font : fonts)
        for (int index = 0; index < kFontCharacters; ++index)
            if (font.Present[index] && font.Glyphs[index].Width == 0) {
                error = "font " + font.Name + ": the letter " + static_cast<char>(kFirstFontCharacter + index) +
                        " has no cells";
                return false;
            }
    if (fonts.empty()) error = "no font line";
    return !fonts.empty();
}
