#include "platform/utf8.h"

namespace platform {

Utf8Character ReadUtf8(std::string_view bytes) {
    using Outcome = Utf8Character::Outcome;
    if (bytes.empty()) return {Outcome::Incomplete, 0, 0};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;  // the smallest value of this length: below it, the form is overlong
    if (lead < 0x80) return {Outcome::Whole, 1, lead};
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07, least = 0x10000;
    else return {Outcome::Malformed, 1, 0};  // a stray continuation byte or an impossible lead
    for (size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return {Outcome::Incomplete, bytes.size(), 0};
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c & 0xC0) != 0x80) return {Outcome::Malformed, i, 0};
        value = (value << 6) | (c & 0x3F);
    }
    if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return {Outcome::Malformed, length, 0};
    return {Outcome::Whole, length, value};
}

}  // namespace platform
