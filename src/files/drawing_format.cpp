#include "files/drawing_format.h"

#include "core/editor_state.h"
#include "files/ansi_file.h"
#include "files/screen_file.h"
#include "screen/video.h"

Format EditorFormatOf(const std::string& name, std::span<const uint8_t> bytes) {
    const std::optional<Format> format = DetectFormat(name, bytes, std::nullopt);
    if (format && EntryOfFormat(*format).InEditor) return *format;
    return Format::WildCat;
}

bool ReadDrawingText(Format format, const uint8_t* text, size_t size) {
    if (format == Format::Ansi) return ReadAnsiText(text, size);
    // Screen files have no SAUCE record, and bit 7 blinks on a BBS.
    Editor.FileSauce.clear();
    SetBrightBackgrounds(false);
    return ReadScreenText(text, size, format == Format::PCBoard ? ColorCodeStyle::PCBoard : ColorCodeStyle::WildCat);
}

int WriteDrawingFile(platform::OutputFile& file, const std::string& name, const ScreenRectangle& area) {
    switch (EditorFormatOf(name, {})) {
        case Format::Ansi: return WriteAnsiFile(file, area);
        case Format::PCBoard: return WriteScreenFile(file, area, ColorCodeStyle::PCBoard);
        default: break;
    }
    return WriteScreenFile(file, area, ColorCodeStyle::WildCat);
}
