#include "recovery/recovery_names.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

namespace recovery {
namespace {

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The drawing's name as part of a file name: bytes that would trouble a
// listing (controls, blanks, a leading full stop) become _, cut to 48 bytes.
std::string Readable(const std::string& base) {
    std::string name;
    for (const unsigned char byte : base.substr(0, 48)) name += byte < 0x21 || byte == 0x7F ? '_' : static_cast<char>(byte);
    if (!name.empty() && name[0] == '.') name[0] = '_';
    return name.empty() ? "drawing" : name;
}

}  // namespace

std::string FullPathOf(const std::string& name) {
    if (name.empty()) return "";
    const std::string absolute = name[0] == '/' ? name : platform::GetWorkingDirectory() + "/" + name;
    const size_t slash = absolute.rfind('/');
    const std::string directory = slash == 0 ? "/" : absolute.substr(0, slash);
    const std::string base = absolute.substr(slash + 1);
    char resolved[PATH_MAX];
    if (realpath(directory.c_str(), resolved) == nullptr) return absolute;
    const std::string root = resolved;
    return (root == "/" ? "" : root) + "/" + base;
}

std::string RecoveryStemFor(const std::string& drawingPath) {
    if (drawingPath.empty()) return "unnamed";
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(drawingPath)));
    return Readable(BaseOf(drawingPath)) + "-" + hash;
}

std::string RecoveryNameFor(const std::string& drawingPath, int attempt, long processId) {
    const std::string stem = RecoveryStemFor(drawingPath);
    if (attempt == 0 && !drawingPath.empty()) return stem + kRecoveryEnding;
    const std::string withId = stem + "-" + std::to_string(processId);
    const int number = drawingPath.empty() ? attempt + 1 : attempt;
    return (number <= 1 ? withId : withId + "-" + std::to_string(number)) + kRecoveryEnding;
}

}  // namespace recovery
