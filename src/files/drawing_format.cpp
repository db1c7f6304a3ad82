#include "files/drawing_format.h"

#include "core/editor_state.h"
#include "files/ansi_file.h"
#include "files/screen_file.h"
#include "screen/video.h"

Format EditorFormatOf(const std::string& name, std::span<const uint8_t> bytes, std::optional<Format> chosen) {
    const std::optional<Format> format = DetectFormat(name, bytes, chosen);
    if (format && EntryOfFormat(*format).InEditor) return *format;
    return Format::WildCat;
}

LoadOutcome ReadDrawingText(Format format, const uint8_t* text, size_t size, LoadProgress* progress) {
    if (format == Format::Ansi) return ReadAnsiText(text, size, progress);
    const LoadOutcome outcome =
        ReadScreenText(text, size, format == Format::PCBoard ? ColorCodeStyle::PCBoard : ColorCodeStyle::WildCat, progress);
    // Bit 7 blinks on a BBS (the screen file's SAUCE record is kept by the
    // reader); saved as ANSI art, a screen file goes to DOS callers.
    if (outcome != LoadOutcome::NotLoaded) {
        SetBrightBackgrounds(false);
        AnsiSaveTarget = AnsiTarget{};
    }
    return outcome;
}

int WriteDrawingFile(platform::OutputFile& file, const std::string& name, const ScreenRectangle& area) {
    switch (EditorFormatOf(name, {})) {
        case Format::Ansi: return WriteAnsiFile(file, area);
        case Format::PCBoard: return WriteScreenFile(file, area, ColorCodeStyle::PCBoard);
        default: break;
    }
    return WriteScreenFile(file, area, ColorCodeStyle::WildCat);
}
