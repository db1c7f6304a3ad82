#include "platform/locale_charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <string>

namespace platform {
namespace {

// The Unicode character of one byte in the set, or 0.
char32_t CharacterOfByte(iconv_t converter, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    wchar_t out[2] = {};  // the C library's wide characters: Unicode, in the machine's order
    char* inPointer = in;
    char* outPointer = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) return 0;
    if (sizeof out - outLeft != sizeof(wchar_t)) return 0;
    return static_cast<char32_t>(out[0]);
}

}  // namespace

bool IsEightBitCodeset(std::string_view codeset) {
    return !codeset.empty() && codeset != "UTF-8" && codeset != "utf8" && codeset != "ANSI_X3.4-1968" &&
           codeset != "ASCII" && codeset != "US-ASCII";
}

std::optional<ByteCharset> LocaleByteCharset() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return std::nullopt;  // a locale the system lacks: as the C locale
    const std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    if (!IsEightBitCodeset(codeset)) return std::nullopt;
    const iconv_t converter = iconv_open("WCHAR_T", codeset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    ByteCharset charset;
    // 0x80-0x9F stay without a character: C1 controls on such a terminal.
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        charset.Upper[byte - 0x80] = CharacterOfByte(converter, static_cast<unsigned char>(byte));
    iconv_close(converter);
    return charset;
}

}  // namespace platform
