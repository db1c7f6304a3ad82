#include "codec/unicode_text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "shared/cp437_text.h"

namespace {

using Pair = std::pair<char32_t, uint8_t>;

// Unicode -> code for codes 1-255, sorted for a binary search.
std::array<Pair, 255> MakeReverse() {
    std::array<Pair, 255> pairs{};
    for (int code = 1; code < 256; ++code) pairs[code - 1] = {kCp437Unicode[code], static_cast<uint8_t>(code)};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

const std::array<Pair, 255> kReverse = MakeReverse();

}  // namespace

bool IsUtf8WithMultiByte(const uint8_t* bytes, size_t size) {
    bool multiByte = false;
    for (size_t at = 0; at < size;) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const Utf8Character c = DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes + at), size - at));
        if (!c.Valid) return false;
        multiByte = true;
        at += c.Length;
    }
    return multiByte;
}

int Cp437CodeOf(char32_t character) {
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), Pair{character, 0});
    if (it == kReverse.end() || it->first != character) return -1;
    return it->second;
}
