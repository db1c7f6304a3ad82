#include "files/drawing_format.h"

#include <cstring>

#include "codec/sauce_record.h"
#include "core/editor_state.h"
#include "files/ansi_file.h"
#include "files/screen_file.h"
#include "screen/video.h"

namespace {

bool EndsWithIgnoringCase(const std::string& name, const char* ending) {
    const size_t length = std::strlen(ending);
    if (name.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = name[name.size() - length + i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != ending[i]) return false;
    }
    return true;
}

// ESC [ anywhere in the text: screen files have no use for it, ANSI art
// starts nearly every colour with it.
bool HoldsEscapeSequence(const uint8_t* text, size_t size) {
    for (const uint8_t* at = text; size > 1;) {
        const void* found = std::memchr(at, 27, size - 1);
        if (found == nullptr) return false;
        const uint8_t* esc = static_cast<const uint8_t*>(found);
        if (esc[1] == '[') return true;
        size -= static_cast<size_t>(esc + 1 - at);
        at = esc + 1;
    }
    return false;
}

bool EndsInSauce(const uint8_t* text, size_t size) {
    return size >= kSauceSize && std::memcmp(text + size - kSauceSize, "SAUCE00", 7) == 0;
}

}  // namespace

DrawingFormat FormatOfName(const std::string& name) {
    if (EndsWithIgnoringCase(name, ".ans")) return DrawingFormat::Ansi;
    if (EndsWithIgnoringCase(name, ".pcb")) return DrawingFormat::PCBoard;
    return DrawingFormat::WildCat;
}

DrawingFormat FormatOfFile(const std::string& name, const uint8_t* text, size_t size) {
    const DrawingFormat format = FormatOfName(name);
    if (format != DrawingFormat::WildCat || text == nullptr) return format;
    if (EndsInSauce(text, size) || HoldsEscapeSequence(text, size)) return DrawingFormat::Ansi;
    return format;
}

LoadOutcome ReadDrawingText(DrawingFormat format, const uint8_t* text, size_t size, LoadProgress* progress) {
    if (format == DrawingFormat::Ansi) return ReadAnsiText(text, size, progress);
    // Screen files have no SAUCE record, and bit 7 blinks on a BBS.
    Editor.FileSauce.clear();
    SetBrightBackgrounds(false);
    return ReadScreenText(text, size,
                          format == DrawingFormat::PCBoard ? ColorCodeStyle::PCBoard : ColorCodeStyle::WildCat, progress);
}

int WriteDrawingFile(platform::OutputFile& file, const std::string& name) {
    switch (FormatOfName(name)) {
        case DrawingFormat::Ansi: return WriteAnsiFile(file);
        case DrawingFormat::PCBoard: return WriteScreenFile(file, ColorCodeStyle::PCBoard);
        case DrawingFormat::WildCat: break;
    }
    return WriteScreenFile(file, ColorCodeStyle::WildCat);
}
