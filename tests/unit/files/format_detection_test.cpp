// The one list of formats and the one detection, as the editor and the
// converter use them.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "codec/format_registry.h"
#include "files/drawing_format.h"

namespace {

std::span<const uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

TEST(FormatDetection, NameBytesAndChoice) {
    const std::string sauce = "@1F@Hi\r\n\x1a" + std::string("SAUCE00") + std::string(121, ' ');
    const std::optional<Format> none;
    struct Case {
        const char* Name;
        std::string Bytes;
        std::optional<Format> Chosen;
        std::optional<Format> Detected;
        Format InEditor;  // what the editor reads or writes it as
    } cases[] = {
        {"screen.bbs", "@1F@Hi\r\n", none, Format::WildCat, Format::WildCat},
        {"SCREEN.WC", "", none, Format::WildCat, Format::WildCat},
        {"art.ANS", "", none, Format::Ansi, Format::Ansi},
        {"caf\xC3\xA9.pcb", "", none, Format::PCBoard, Format::PCBoard},
        {"art.bbs", "Hi \x1b[31mthere", none, Format::Ansi, Format::Ansi},  // ESC [ makes ANSI art of WildCat
        {"art.wc", sauce, none, Format::WildCat, Format::WildCat},           // a SAUCE record: the codes still tell
        {"codes.pcb", "\x1b[31m", none, Format::Ansi, Format::Ansi},          // the content over the ending
        {"preview.txt", "", none, Format::Utf8, Format::WildCat},             // written only: the editor takes WildCat
        {"preview.txt", "\x1b[0m", none, Format::Ansi, Format::Ansi},
        {"picture.png", "@07@x", none, Format::WildCat, Format::WildCat},   // codes, whatever the name
        {"picture.png", "", none, Format::Png, Format::WildCat},
        {"README", "", none, none, Format::WildCat},
        {"README", "\x1b[1m", none, Format::Ansi, Format::Ansi},
        {"README", "text\x1b", none, none, Format::WildCat},                // ESC as the last byte is no sequence
        {"README", "\x1b\x1b[", none, Format::Ansi, Format::Ansi},
        {"art.bbs", "\x1b[31m", Format::PCBoard, Format::PCBoard, Format::PCBoard},  // the choice stands
        {"-", "", none, none, Format::WildCat},
        {"screen.bbs.bak", "", none, none, Format::WildCat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " holding " + std::to_string(c.Bytes.size()) + " bytes");
        EXPECT_EQ(DetectFormat(c.Name, BytesOf(c.Bytes), c.Chosen), c.Detected);
        if (!c.Chosen) {
            EXPECT_EQ(EditorFormatOf(c.Name, BytesOf(c.Bytes)), c.InEditor);
        }
    }
    // Without the bytes (a save) the name alone decides.
    EXPECT_EQ(EditorFormatOf("art.bbs", {}), Format::WildCat);
    EXPECT_EQ(EditorFormatOf("art.ans", {}), Format::Ansi);
}

// One row a format, no name or ending claimed twice, and every format the
// editor keeps drawings in can be read.
TEST(FormatDetection, TheTableHoldsEachFormatOnce) {
    std::set<Format> formats;
    std::set<std::string> names, endings;
    for (const FormatEntry& entry : FormatTable()) {
        SCOPED_TRACE(entry.Names.front());
        EXPECT_TRUE(formats.insert(entry.Id).second);
        EXPECT_EQ(&EntryOfFormat(entry.Id), &entry);
        for (const char* name : entry.Names) EXPECT_TRUE(names.insert(name).second) << name;
        for (const char* ending : entry.Endings) EXPECT_TRUE(endings.insert(ending).second) << ending;
        if (entry.InEditor) {
            EXPECT_TRUE(CanRead(entry.Id));
        }
        EXPECT_EQ(ParseFormat(entry.Names.front()), entry.Id);
    }
    EXPECT_EQ(formats.size(), 5u);
}

// Files whose ending and content disagree: the content decides, for the
// editor and the converter alike; the ending breaks a tie; a choice stands.
TEST(FormatDetection, TheContentDecidesWhereTheEndingDisagrees) {
    const auto sauceOfType = [](uint8_t fileType) {
        std::string record(128, '\0');
        record.replace(0, 7, "SAUCE00");
        record[94] = 1, record[95] = static_cast<char>(fileType), record[96] = 80;
        return "\x1a" + record;
    };
    const std::optional<Format> none;
    struct Case {
        const char* Name;
        std::string Bytes;
        std::optional<Format> Detected;
    } cases[] = {
        {"p.txt", "@X1FHello\r\n", Format::PCBoard},                       // a PCBoard screen named .txt
        {"p.bbs", "@X1FHello\r\n", Format::PCBoard},                       // ... and named .bbs
        {"w.pcb", "@1F@Hello\r\n", Format::WildCat},
        {"w.ans", "@1F@Hello @4E@there\r\n", Format::WildCat},
        {"a.bbs", "\x1b[1;31mHello\r\n", Format::Ansi},
        {"a.pcb", "@X1F\x1b[0mmixed\r\n", Format::Ansi},                   // escapes outweigh codes
        {"w.bbs", "@1F@Hi\r\n" + sauceOfType(1), Format::WildCat},          // a .bbs ending in SAUCE stays WildCat
        {"p.bbs", "@X1FHi\r\n" + sauceOfType(1), Format::PCBoard},
        {"more.bbs", "@X1F@X2E@1F@", Format::PCBoard},                      // more PCBoard codes than WildCat ones
        {"plain.bbs", "Hello\r\n" + sauceOfType(4), Format::PCBoard},      // no codes: SAUCE's own type
        {"plain.pcb", "Hello\r\n" + sauceOfType(1), Format::Ansi},
        {"plain.ans", "Hello\r\n" + sauceOfType(0), Format::Ansi},          // ASCII says nothing: the ending
        {"plain.pcb", "Hello\r\n", Format::PCBoard},                        // nothing in the bytes: the ending
        {"tie.pcb", "@X1F@1F@", Format::PCBoard},                           // as many of each: the ending
        {"late.bbs", "Hi\x1a\x1b[31m", Format::WildCat},                    // after Ctrl-Z nothing counts
        {"shot.bbs", "\x89PNG\r\n\x1a\n@07@", Format::Png},
        {"README", "@X07plain", Format::PCBoard},
        {"README", "plain", none},
        {"notes.txt", "Hello\r\n", Format::WildCat},                       // plain text read: a screen of no codes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ": " + c.Bytes.substr(0, 20));
        EXPECT_EQ(DetectFormat(c.Name, BytesOf(c.Bytes), none), c.Detected);
        EXPECT_EQ(DetectFormat(c.Name, BytesOf(c.Bytes), Format::WildCat), Format::WildCat);  // --from stands
    }
}
