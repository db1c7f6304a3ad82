// ALT-O: the working directory changes to a path the user types. The path
// goes to the system as it is (after the clean-up below); it never passes
// through a shell.
#include <string>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "dos/dos_commands.h"
#include "platform/home_directory.h"
#include "platform/process.h"
#include "prompts/message_line.h"
#include "prompts/prompt_rows.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

constexpr int kSpecificationLength = 67;  // what the field takes and CurrentDirectory can show

// Trailing spaces go; so does a trailing "/" on anything longer than "/", so
// "/tmp/" becomes "/tmp" while "/" stays the root.
std::string CleanSpecification(std::string text) {
    text = WithoutTrailingBlanks(std::move(text));
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

void ChangeDirectoryCommand() {
    const KeptState kept;
    UsePromptColors();
    const KeptPromptRows rows;
    ClearMessageRow(23);
    ClearMessageRow(24);
    PutText(23, 0, Palette::Text, "Enter New Drive/Directory Specification");
    SetCursor(24, 0);
    std::string specification;
    EditField(kSpecificationLength, specification);

    if (!specification.empty()) {
        const std::string path = CleanSpecification(specification);
        // A leading "~" is the home directory, as in every shell; the picker
        // shows the text as typed.
        if (!platform::ChangeDirectory(platform::ExpandHome(path))) {
            Editor.CursorColumn = 0;
            ClearToEndOfRow();
            PutText(24, 0, Palette::Error, "Unable to Locate The Directory");
            ReadAnyKey();
        } else {
            Editor.CurrentDirectory = path;
        }
    }
}
