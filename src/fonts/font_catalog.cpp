#include "fonts/font_catalog.h"

#include <algorithm>
#include <cctype>

#include "platform/data_directories.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace {

bool IsFontFileName(const std::string& name) {
    if (name.size() < 5) return false;
    std::string ending = name.substr(name.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == ".tdf";
}

// Why a file could not be read at all.
std::string ReadFailure(platform::ReadOutcome outcome) {
    switch (outcome) {
    case platform::ReadOutcome::TooLarge:
        return "larger than " + std::to_string(kMaxFontFileBytes / (1024 * 1024)) + " MiB";
    case platform::ReadOutcome::NoBuffer: return "no memory to read it";
    case platform::ReadOutcome::ReadFailed: return "a read went wrong";
    default: return "it cannot be opened";
    }
}

// The fonts of one file, or an error when it cannot be read or is not whole.
std::string ReadFonts(const std::string& path, std::vector<TdfFont>& fonts) {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (const platform::ReadOutcome outcome = platform::ReadWholeFile(path, kMaxFontFileBytes, bytes, size);
        outcome != platform::ReadOutcome::Done)
        return ReadFailure(outcome);
    FontFileRead read = ReadFontFile(std::string_view(reinterpret_cast<const char*>(bytes), size));
    platform::FreeBuffer(bytes);
    fonts = std::move(read.Fonts);
    return read.Error;
}

void NoteUnreadable(FontCatalog& catalog, const std::string& path, const std::string& reason) {
    if (catalog.Unreadable++ > 0) return;
    catalog.FirstUnreadable = path;
    catalog.UnreadableReason = reason;
}

}  // namespace

std::vector<std::string> FontDirectories() {
    std::vector<std::string> directories;
    if (const std::string data = platform::UserDataDirectory(); !data.empty())
        directories.push_back(data + "/tessela/fonts");
    if (const std::string program = platform::ProgramDirectory(); !program.empty()) {
        directories.push_back(program + "/../share/tessela/fonts");
        directories.push_back(program + "/fonts");
    }
    directories.push_back(".");
    return directories;
}

FontCatalog FindFonts(const std::vector<std::string>& directories) {
    FontCatalog catalog;
    std::vector<std::string> seen;  // the files read, to read each once
    for (const std::string& directory : directories) {
        std::vector<std::string> names;
        if (platform::ListNormalFilesIn(directory, names) != 0) continue;
        for (const std::string& name : names) {
            if (!IsFontFileName(name)) continue;
            const std::string path = directory == "." ? name : directory + "/" + name;
            if (std::any_of(seen.begin(), seen.end(), [&](const std::string& other) {
                    return platform::IsSameFile(other, path);
                }))
                continue;
            seen.push_back(path);
            std::vector<TdfFont> fonts;
            if (const std::string error = ReadFonts(path, fonts); !error.empty()) {
                NoteUnreadable(catalog, path, error);
                continue;
            }
            for (size_t i = 0; i < fonts.size(); ++i)
                catalog.Fonts.push_back(FontEntry{path, static_cast<int>(i) + 1, std::move(fonts[i])});
        }
    }
    return catalog;
}
