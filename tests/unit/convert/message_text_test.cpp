// The converter's messages quote every byte a terminal could act on.
#include <gtest/gtest.h>

#include "message_text.h"

TEST(MessageText, ControlBytesAreQuotedAndTextStays) {
    struct Case {
        const char* what;
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"plain text", "cannot open x.bbs", "cannot open x.bbs"},
        {"a title escape", "x\x1b]2;PWNED\a.bbs", "x\\x1b]2;PWNED\\x07.bbs"},
        {"CR, LF, tab and NUL", std::string("a\rb\nc\td\0e", 9), "a\\x0db\\x0ac\\x09d\\x00e"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"a backslash reads back one way", "a\\x1b", "a\\\\x1b"},
        {"UTF-8 letters stay", "caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x98\x80"},
        {"a C1 control in UTF-8 (CSI)", "a\xc2\x9b" "31m", "a\\xc2\\x9b31m"},
        {"the first character past C1 stays", "\xc2\xa0", "\xc2\xa0"},
        {"a lone 8-bit CSI", "a\x9b" "31m", "a\\x9b31m"},
        {"a cut sequence at the end", "a\xe2\x96", "a\\xe2\\x96"},
        {"an overlong ESC", "a\xc0\x9b", "a\\xc0\\x9b"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteControlBytes(c.text), c.quoted) << c.what;
}
