// The character set of the user's locale, as the terminal in front of the
// program is taken to use it: UTF-8, or an 8-bit set such as Latin-1.
#pragma once

#include <optional>
#include <string_view>

#include "platform/narrow_glyphs.h"

namespace platform {

// Whether a locale's character set name (nl_langinfo(CODESET)) is one of 8
// bits that the terminal uses instead of UTF-8. UTF-8 is not, and neither is
// the plain C locale's ASCII ("ANSI_X3.4-1968"), which says nothing of the
// terminal: there the characters go out as UTF-8, as they always have.
bool IsEightBitCodeset(std::string_view codeset);

// The 8-bit character set of the locale in the environment (LC_ALL,
// LC_CTYPE, LANG), read through iconv; nullopt for UTF-8, the C locale, or a
// set that cannot be read.
std::optional<ByteCharset> LocaleByteCharset();

}  // namespace platform
