#include "recovery/recovery_files.h"

#include "recovery/recovery_names.h"

namespace recovery {

std::string FoundFile::DrawingPath() const { return Contents.Keeper.Path; }

bool FoundFile::Unreadable() const {
    return Read != platform::KeptRead::Done || Contents.Outcome == RecoveryContents::State::Unreadable;
}

FoundFile ReadFoundFile(const std::string& path) {
    FoundFile file;
    file.Path = path;
    const size_t slash = path.rfind('/');
    file.Name = slash == std::string::npos ? path : path.substr(slash + 1);
    file.InUse = platform::KeptFileInUse(path);
    std::vector<uint8_t> bytes;
    file.Read = platform::ReadKeptFile(path, kMaxRecoveryBytes, bytes);
    if (file.Read == platform::KeptRead::Done) file.Contents = ReadRecovery(bytes.data(), bytes.size());
    return file;
}

std::vector<FoundFile> ScanRecoveryFiles(const std::string& directory) {
    std::vector<FoundFile> files;
    for (const std::string& name : platform::NamesEndingIn(directory, kRecoveryEnding))
        files.push_back(ReadFoundFile(directory + "/" + name));
    return files;
}

std::string ProblemOf(const FoundFile& file) {
    switch (file.Read) {
        case platform::KeptRead::Missing: return "It Is Gone";
        case platform::KeptRead::NotOurs: return "It Is Not Yours";
        case platform::KeptRead::Failed: return "It Cannot Be Read";
        case platform::KeptRead::Done: break;
    }
    return file.Contents.Problem;
}

}  // namespace recovery
