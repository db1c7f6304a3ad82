#include "font_lettering.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/memory.h"

bool ParseFontChoice(const std::string& text, FontChoice& choice, std::string& error) {
    choice = FontChoice{text, 1};
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size() ||
        text.find_first_not_of("0123456789", colon + 1) != std::string::npos)
        return !text.empty() || (error = "--tdf needs a font file", false);
    const std::string number = text.substr(colon + 1);
    if (number.size() > 4 || std::stoi(number) < 1) return error = "the font number of --tdf counts from 1", false;
    choice.Path = text.substr(0, colon);
    choice.Number = std::stoi(number);
    return !choice.Path.empty() || (error = "--tdf needs a font file", false);
}

bool LoadFontFile(const std::string& path, std::vector<TdfFont>& fonts, std::string& error) {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    switch (platform::ReadWholeFile(path, kMaxFontFileBytes, bytes, size)) {
        case platform::ReadOutcome::Done: break;
        case platform::ReadOutcome::OpenFailed: return error = "cannot open " + path, false;
        case platform::ReadOutcome::TooLarge: return error = path + " is too large for a font file", false;
        case platform::ReadOutcome::NoBuffer: return error = "not enough memory to read " + path, false;
        case platform::ReadOutcome::ReadFailed: return error = "cannot read " + path, false;
    }
    FontFileRead read = ReadFontFile(std::string_view(reinterpret_cast<const char*>(bytes), size));
    platform::FreeBuffer(bytes);
    if (!read.Error.empty()) return error = path + ": " + read.Error, false;
    fonts = std::move(read.Fonts);
    return true;
}

std::string FontListing(const std::vector<TdfFont>& fonts) {
    std::string listing;
    for (size_t i = 0; i < fonts.size(); ++i) {
        std::string name;
        for (const char byte : fonts[i].Name) name += platform::Cp437Utf8(static_cast<uint8_t>(byte));
        name.append(12 - fonts[i].Name.size(), ' ');
        char line[64];
        std::snprintf(line, sizeof line, "%2zu  ", i + 1);
        listing += line + name;
        std::snprintf(line, sizeof line, "  %-7s  %2d  ", FontTypeName(fonts[i].Type), fonts[i].Height());
        listing += line + fonts[i].Characters() + "\n";
    }
    return listing;
}

std::string LetteringLines(const std::string& text) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            lines += text[++i] == 'n' ? '\n' : '\\';
        } else {
            lines += text[i];
        }
    }
    return lines;
}

Drawing LetteringDrawing(const TdfFont& font, const std::string& text, const LetterColours& colours,
                         std::string& notice) {
    LetteredText lettered = LetterText(font, LetteringLines(text), colours);
    notice.clear();
    if (lettered.Missing > 0)
        notice = std::to_string(lettered.Missing) + " character(s) the font lacks were left out";
    if (lettered.Cut > 0)
        notice += (notice.empty() ? "" : "; ") + std::to_string(lettered.Cut) +
                  " letter(s) past column 80 were left out";
    Drawing drawing;
    drawing.Images = std::move(lettered.Images);
    return drawing;
}
