#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "codec/ansi_format.h"
#include "formats.h"
#include "png_render.h"

namespace {

namespace fs = std::filesystem;

// Two pages using every attribute but 00 and FF, which mean "save" and
// "restore" in both code styles, and every character the line format can
// carry (not 0, 10, 13, or @ starting a code).
Pages EveryAttributeDrawing() {
    Pages pages(2, BlankImage());
    int n = 0;
    for (int p = 0; p < 2; ++p)
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column, ++n) {
                int attribute = 1 + n % 254;
                int character = 33 + (n * 7) % 220;
                if (character == '@') character = '#';
                pages[p].Cells[row][column] = Cell{static_cast<uint8_t>(character), static_cast<uint8_t>(attribute)};
            }
    // Some blank stretches, trailing and inside rows.
    for (int column = 40; column < 80; ++column) pages[0].Cells[3][column] = Cell{' ', 0x07};
    for (int column = 10; column < 20; ++column) pages[1].Cells[7][column] = Cell{' ', 0x0E};
    return pages;
}

void ExpectSamePages(const Pages& a, const Pages& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t p = 0; p < a.size(); ++p)
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const Cell x = a[p].Cells[row][column], y = b[p].Cells[row][column];
                ASSERT_TRUE(x.Character == y.Character && x.Attribute == y.Attribute)
                    << "page " << p << " row " << row << " column " << column << ": " << int(x.Character) << "/"
                    << int(x.Attribute) << " became " << int(y.Character) << "/" << int(y.Attribute);
            }
}

Bytes Write(Format format, const Pages& pages, bool ice = false) {
    Bytes out;
    std::string error, notice;
    Drawing drawing;
    drawing.Images = pages;
    drawing.IceColors = ice;
    EXPECT_TRUE(WriteDrawing(format, drawing, ConvertOptions{}, out, error, notice)) << error;
    return out;
}

Pages ReadPages(Format format, const Bytes& bytes) {
    Drawing drawing;
    std::string error;
    EXPECT_TRUE(ReadDrawing(format, bytes, drawing, error)) << error;
    return drawing.Images;
}

class ConvertFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tessela-convert-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (fs::path(dir_) / name).string(); }
    void Put(const std::string& name, const Bytes& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    Bytes Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string dir_;
};

}  // namespace

TEST(ConvertRoundTrip, WildCatThroughPCBoardAndAnsiKeepsEveryPage) {
    const Bytes wildcat = Write(Format::WildCat, EveryAttributeDrawing());
    const Pages loaded = ReadPages(Format::WildCat, wildcat);
    ASSERT_EQ(loaded.size(), 2u);
    for (Format middle : {Format::PCBoard, Format::Ansi}) {
        SCOPED_TRACE(FormatName(middle));
        const Pages through = ReadPages(middle, Write(middle, loaded));
        ExpectSamePages(loaded, through);
        EXPECT_EQ(Write(Format::WildCat, through), wildcat);
    }
}

TEST(ConvertFormats, PCBoardCodes) {
    const Pages pages = ReadPages(Format::PCBoard, "@X1EA@X00@X4FB@XFFC @1E@\r\n");
    EXPECT_EQ(pages[0].Cells[0][0].Character, 'A');
    EXPECT_EQ(pages[0].Cells[0][0].Attribute, 0x1E);
    EXPECT_EQ(pages[0].Cells[0][1].Attribute, 0x4F);
    EXPECT_EQ(pages[0].Cells[0][2].Attribute, 0x1E);  // @XFF brought back the colour @X00 kept
    EXPECT_EQ(pages[0].Cells[0][4].Character, '@');  // WildCat codes are text here
    Pages one(1, BlankImage());
    one[0].Cells[0][0] = Cell{'Z', 0x4E};
    EXPECT_EQ(Write(Format::PCBoard, one).substr(0, 7), "@X4EZ\r\n");
}

TEST(ConvertFormats, NamesAndEndings) {
    EXPECT_EQ(FormatFromName("screen.BBS", false), Format::WildCat);
    EXPECT_EQ(FormatFromName("x.pcb", false), Format::PCBoard);
    EXPECT_EQ(FormatFromName("art.ans", false), Format::Ansi);
    EXPECT_EQ(FormatFromName("pic.png", true), Format::Png);
    EXPECT_EQ(FormatFromName("-", true), Format::Utf8);
    EXPECT_EQ(FormatFromName("-", false), std::nullopt);
    EXPECT_EQ(FormatFromName("notes.doc", false), std::nullopt);
    EXPECT_EQ(ParseFormat("PCBoard"), Format::PCBoard);
    EXPECT_EQ(ParseFormat("gif"), std::nullopt);
    EXPECT_FALSE(CanRead(Format::Png));
}

TEST(ConvertFormats, TerminalPreviewShowsGlyphsAndColors) {
    Pages pages(1, BlankImage());
    pages[0].Cells[0][0] = Cell{0xC9, 0x1E};  // ╔ yellow on blue
    pages[0].Cells[0][1] = Cell{0x01, 0x8C};  // ☺ blinking light red
    std::string error, notice;
    ConvertOptions options;
    Bytes out;
    Drawing drawing;
    drawing.Images = pages;
    ASSERT_TRUE(WriteDrawing(Format::Utf8, drawing, options, out, error, notice));
    EXPECT_EQ(out.substr(0, 28), "\x1b[0;93;44m\xe2\x95\x94\x1b[0;91;40;5m\xe2\x98\xba");
    options.TrueColor = true;
    ASSERT_TRUE(WriteDrawing(Format::Utf8, drawing, options, out, error, notice));
    EXPECT_EQ(out.substr(0, 34), "\x1b[0;38;2;255;255;85;48;2;0;0;170m\xe2");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 24);
}

TEST_F(ConvertFiles, LongLfOnlyInputBecomesPages) {
    Bytes text;
    for (int line = 0; line < 30; ++line) text += "@0A@line " + std::to_string(line) + "\n";
    Put("long.bbs", text);
    std::string error, notice;
    ASSERT_TRUE(Convert(Path("long.bbs"), Format::WildCat, Path("long.ans"), Format::Ansi, ConvertOptions{}, error, notice))
        << error;
    const Pages pages = ReadPages(Format::Ansi, Get("long.ans"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].Cells[5][5].Character, '2');  // "line 29" on page 2, row 5
    EXPECT_EQ(pages[1].Cells[5][0].Attribute, 0x0A);
}

TEST_F(ConvertFiles, ErrorsLeaveNothingBehind) {
    Put("in.bbs", "@1F@hello\r\n");
    std::string error, notice;
    EXPECT_FALSE(Convert(Path("missing.bbs"), Format::WildCat, Path("out.ans"), Format::Ansi, {}, error, notice));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path("out.ans")));
    // An output through a regular file, and a full disk written directly.
    EXPECT_FALSE(Convert(Path("in.bbs"), Format::WildCat, Path("in.bbs/out.ans"), Format::Ansi, {}, error, notice));
    EXPECT_FALSE(Convert(Path("in.bbs"), Format::WildCat, "/dev/full", Format::Ansi, {}, error, notice));
    EXPECT_NE(error.find("/dev/full"), std::string::npos);
    // A missing font gives no picture and no file.
    ConvertOptions options;
    options.FontPath = Path("no-such-font.psf");
    EXPECT_FALSE(Convert(Path("in.bbs"), Format::WildCat, Path("out.png"), Format::Png, options, error, notice));
    EXPECT_FALSE(fs::exists(Path("out.png")));
    for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_EQ(entry.path().filename(), "in.bbs");
}

TEST_F(ConvertFiles, ReplacingAnOutputKeepsItWhole) {
    Put("in.bbs", "@1F@new\r\n");
    Put("out.pcb", "old");
    std::string error, notice;
    ASSERT_TRUE(Convert(Path("in.bbs"), Format::WildCat, Path("out.pcb"), Format::PCBoard, {}, error, notice)) << error;
    EXPECT_EQ(Get("out.pcb").substr(0, 9), "@X1Fnew\r\n");
}

TEST_F(ConvertFiles, CodeColorsKeepTheirLooksInScreenFiles) {
    // Black on black (00) and blinking bright white on grey (FF) are the
    // "keep" and "bring back" codes of screen files.
    Put("hidden.ans", "\x1b[30;40mhid\x1b[1;5;37;47mW\x1b[0m");
    struct Case {
        const char* output;
        Format format;
        Bytes firstLine;
    } cases[] = {
        {"hidden.bbs", Format::WildCat, "@80@hid@7F@W\r\n"},
        {"hidden.pcb", Format::PCBoard, "@X80hid@X7FW\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        std::string error, notice;
        ASSERT_TRUE(Convert(Path("hidden.ans"), Format::Ansi, Path(c.output), c.format, {}, error, notice)) << error;
        Bytes expected = c.firstLine;
        for (int row = 1; row < 24; ++row) expected += "\r\n";
        EXPECT_EQ(Get(c.output), expected);
        EXPECT_NE(notice.find("3 cells in colour 00"), std::string::npos) << notice;
        EXPECT_NE(notice.find("1 cells in colour FF"), std::string::npos) << notice;
        const Pages back = ReadPages(c.format, Get(c.output));
        EXPECT_EQ(back[0].Cells[0][0].Attribute, 0x80);
        EXPECT_EQ(back[0].Cells[0][3].Attribute, 0x7F);
    }
    // Nothing to say when no cell is in these colours.
    std::string error, notice;
    Put("plain.ans", "\x1b[31mred");
    ASSERT_TRUE(Convert(Path("plain.ans"), Format::Ansi, Path("plain.bbs"), Format::WildCat, {}, error, notice));
    EXPECT_EQ(notice, "");
}

TEST_F(ConvertFiles, ScreenFilesBeyondThePageCapAreRefused) {
    Bytes lines;
    for (int i = 0; i < 9999 * 24; ++i) lines += "\r\n";
    Put("most.bbs", lines + "last");  // "last" starts page 10000
    Put("fits.bbs", lines);
    std::string error, notice;
    EXPECT_FALSE(Convert(Path("most.bbs"), Format::WildCat, Path("out.pcb"), Format::PCBoard, {}, error, notice));
    EXPECT_NE(error.find("more than 9999 pages"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Path("out.pcb")));
    EXPECT_TRUE(Convert(Path("fits.bbs"), Format::WildCat, Path("out.pcb"), Format::PCBoard, {}, error, notice)) << error;
}

// ANSI to ANSI keeps the input's SAUCE record (its sizes brought up to date);
// iCE colours show as bright backgrounds in the preview, not as blink.
TEST_F(ConvertFiles, AnsiKeepsItsSauceRecordAndIceColors) {
    const Bytes art = "\x1b[0;1;5;37;44mX";
    Bytes record(128, ' ');
    record.replace(0, 7, "SAUCE00");
    record.replace(7, 4, "Mine");
    record.replace(82, 8, "19990101");
    for (int i = 90; i < 128; ++i) record[i] = '\0';
    record[94] = 1, record[95] = 1, record[96] = 80, record[98] = 1, record[105] = 1;
    Put("ice.ans", art + '\x1a' + record);
    std::string error, notice;
    ASSERT_TRUE(Convert(Path("ice.ans"), Format::Ansi, Path("copy.ans"), Format::Ansi, {}, error, notice)) << error;
    const Bytes copy = Get("copy.ans");
    const Bytes written = "\x1b[0m\x1b[0;1;5;37;44mX\r\n\x1b[0m";
    ASSERT_EQ(copy.size(), written.size() + 129);
    EXPECT_EQ(copy.substr(0, written.size() + 1), written + '\x1a');
    Bytes expected = record;
    expected[90] = static_cast<char>(written.size());
    EXPECT_EQ(copy.substr(written.size() + 1), expected);  // title, date and iCE flag kept, the size new

    ConvertOptions options;
    options.TrueColor = false;
    ASSERT_TRUE(Convert(Path("ice.ans"), Format::Ansi, Path("ice.txt"), Format::Utf8, options, error, notice));
    EXPECT_EQ(Get("ice.txt").substr(0, 12), "\x1b[0;97;104mX");
    // Without the flag the same cell blinks on blue.
    record[105] = 0;
    Put("blink.ans", art + '\x1a' + record);
    ASSERT_TRUE(Convert(Path("blink.ans"), Format::Ansi, Path("blink.txt"), Format::Utf8, options, error, notice));
    EXPECT_EQ(Get("blink.txt").substr(0, 13), "\x1b[0;97;44;5mX");
}

namespace {

// A SAUCE record for art of `width` columns, its title given; 128 bytes.
Bytes SauceFor(int width, const std::string& title, uint8_t fileType = 1) {
    Bytes record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record.replace(7, 35, std::string(35, ' '));
    record.replace(7, title.size(), title);
    record.replace(42, 20, "Author" + std::string(14, ' '));
    record.replace(62, 20, "Group" + std::string(15, ' '));
    record.replace(82, 8, "19960704");
    record[94] = 1, record[95] = static_cast<char>(fileType);
    record[96] = static_cast<char>(width & 0xFF), record[97] = static_cast<char>(width >> 8);
    return record;
}

Bytes Lines24(const Bytes& first) {
    Bytes text = first + "\r\n";
    for (int row = 1; row < 24; ++row) text += "\r\n";
    return text;
}

}  // namespace

TEST_F(ConvertFiles, TheIssuesReproductionsConvertAsTheirAuthorsMeant) {
    struct Case {
        const char* name;
        Bytes input;    // an .ans file
        Bytes written;  // the .bbs it becomes
    } cases[] = {
        {"NUL is written as a space, the rest is kept", Bytes("A\0B\r\nsecond line\r\n", 18),
         "@07@A B\r\nsecond line\r\n" + Lines24("").substr(4)},
        {"an OSC link draws nothing", "Hi \x1b]8;;http://x.org\aLink\x1b]8;;\a end\r\n", Lines24("@07@Hi Link end")},
        {"DCS and two-byte escapes draw nothing", "A\x1bPqDCS\x1b\\B\x1b(0F\x1b#8G\r\n", Lines24("@07@ABFG")},
        {"bright codes switch off again",
         "\x1b[91mA\x1b[31mB\x1b[39mC\x1b[0m \x1b[101mD\x1b[41mE\x1b[49mF\r\n",
         Lines24("@0C@A@04@B@07@C @C7@D@47@E@07@F")},
        {"CHA moves to the column", "ab\x1b[5Gc\r\n", Lines24("@07@ab  c")},
        {"UTF-8 art reads as its characters", "\xe2\x96\x88\xe2\x96\x80\xe2\x96\x84 caf\xc3\xa9\r\n",
         Lines24("@07@\xdb\xdf\xdc caf\x82")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("in.ans", c.input);
        std::string error, notice;
        ASSERT_TRUE(Convert(Path("in.ans"), Format::Ansi, Path("out.bbs"), Format::WildCat, {}, error, notice)) << error;
        EXPECT_EQ(Get("out.bbs"), c.written);
        EXPECT_EQ(notice, "");
        // And back: the screen file reads whole, nothing lost after a NUL.
        const Pages back = ReadPages(Format::WildCat, Get("out.bbs"));
        EXPECT_EQ(back.size(), 1u);
    }
}

TEST_F(ConvertFiles, CharactersWithoutACodePageFormAreCountedInTheNotice) {
    Put("euro.ans", "5 \xe2\x82\xac, 6 \xe2\x82\xac \xc3\xa9\r\n");
    std::string error, notice;
    ASSERT_TRUE(Convert(Path("euro.ans"), Format::Ansi, Path("euro.bbs"), Format::WildCat, {}, error, notice));
    EXPECT_EQ(notice, "2 characters without a code page 437 form read as ?");
    EXPECT_EQ(Get("euro.bbs").substr(0, 15), "@07@5 ?, 6 ? \x82\r");
}

// A record's file type follows the format written, so that a file read by
// its record alone (no codes in it) is read as what it is: ANSI art made a
// PCBoard screen says PCBoard, a PCBoard screen made ANSI art says ANSi, and
// a WildCat screen, which has no type, keeps the record's.
TEST_F(ConvertFiles, TheRecordsFileTypeFollowsTheFormatWritten) {
    struct Case {
        const char* In;
        uint8_t TypeIn;
        const char* Out;
        Format To;
        uint8_t TypeOut;
    } cases[] = {
        {"a.ans", 1, "a.pcb", Format::PCBoard, 4},
        {"p.pcb", 4, "p.ans", Format::Ansi, 1},
        {"m.ans", 2, "m2.ans", Format::Ansi, 2},  // ANSiMation stays
        {"w.ans", 1, "w.bbs", Format::WildCat, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Out);
        Bytes record = SauceFor(80, "Typed");
        record[95] = static_cast<char>(c.TypeIn);
        Put(c.In, "plain words\r\n" + std::string(1, '\x1a') + record);
        std::string error, notice;
        ASSERT_TRUE(Convert(Path(c.In), std::nullopt, Path(c.Out), c.To, {}, error, notice)) << error;
        const Bytes written = Get(c.Out);
        ASSERT_GE(written.size(), 128u);
        EXPECT_EQ(static_cast<uint8_t>(written[written.size() - 128 + 95]), c.TypeOut);
    }
}

TEST_F(ConvertFiles, ScreenFilesKeepTheirSauceRecordAndEndAtCtrlZ) {
    const Bytes record = SauceFor(80, "Welcome");
    const Bytes comments = "COMNT" + std::string("drawn for the board") + std::string(64 - 19, ' ');
    Bytes withComments = record;
    withComments[104] = 1;
    struct Case {
        const char* name;
        Bytes file;
        Bytes trailer;  // what the written file ends in after its text
    } cases[] = {
        {"the record and its Ctrl-Z", Lines24("@1F@Hi") + '\x1a' + record, record},
        {"without the Ctrl-Z", Lines24("@1F@Hi") + record, record},
        {"with a comment block", Lines24("@1F@Hi") + '\x1a' + comments + withComments, comments + withComments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, format] : {std::pair{"s.bbs", Format::WildCat}, std::pair{"s.pcb", Format::PCBoard}}) {
            Bytes file = c.file;
            if (format == Format::PCBoard) file.replace(0, 4, "@X1F");
            Put(name, file);
            Drawing drawing;
            std::string error, notice;
            ASSERT_TRUE(ReadDrawing(format, Get(name), drawing, error)) << error;
            ASSERT_EQ(drawing.Images.size(), 1u);  // the record makes no page and shows nowhere
            EXPECT_TRUE(drawing.Sauce.Present);
            EXPECT_EQ(drawing.Sauce.Title, "Welcome");
            for (int row = 1; row < 24; ++row) EXPECT_EQ(drawing.Images[0].Cells[row][0].Character, ' ') << row;
            // Written back: the text, then Ctrl-Z, the comments and the record
            // (its size brought up to date; title, author, group, date kept).
            const std::string out = std::string("o") + (format == Format::PCBoard ? ".pcb" : ".bbs");
            ASSERT_TRUE(Convert(Path(name), format, Path(out), format, {}, error, notice)) << error;
            const Bytes written = Get(out);
            const Bytes text = Lines24(format == Format::PCBoard ? "@X1FHi" : "@1F@Hi");
            ASSERT_EQ(written.size(), text.size() + 1 + c.trailer.size());
            EXPECT_EQ(written.substr(0, text.size() + 1), text + '\x1a');
            Bytes expected = c.trailer;
            const size_t at = expected.size() - 128;
            expected[at + 90] = static_cast<char>(text.size()), expected[at + 98] = 24;
            if (format == Format::PCBoard) expected[at + 95] = 4;  // the type follows: a PCBoard screen
            EXPECT_EQ(written.substr(text.size() + 1), expected);
        }
    }
}

TEST_F(ConvertFiles, CtrlZAndTrailingCodesAddNoPage) {
    Bytes page;
    for (int row = 0; row < 24; ++row) page += (row == 0 ? "@0E@line " : "line ") + std::to_string(row) + "\r\n";
    struct Case {
        const char* name;
        Bytes file;
        size_t pages;
    } cases[] = {
        {"24 lines and a trailing Ctrl-Z", page + '\x1a', 1},
        {"24 lines and a colour code", page + "@07@", 1},
        {"24 lines, codes, then Ctrl-Z and junk", page + "@07@@1F@\x1a" "after the end\r\n", 1},
        {"Ctrl-Z inside a line ends the text", "ab\x1a" "cd\r\n" + page, 1},
        {"24 lines and a character start page 2", page + "x", 2},
        {"48 lines and a colour code", page + page + "@07@", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("z.bbs", c.file);
        std::string error, notice;
        ASSERT_TRUE(Convert(Path("z.bbs"), Format::WildCat, Path("round.bbs"), Format::WildCat, {}, error, notice));
        const Pages pages = ReadPages(Format::WildCat, Get("round.bbs"));
        EXPECT_EQ(pages.size(), c.pages);
        const Bytes round = Get("round.bbs");
        EXPECT_EQ(static_cast<size_t>(std::count(round.begin(), round.end(), '\n')), 24 * c.pages);
        EXPECT_EQ(round.find("after"), Bytes::npos);
    }
    // A real 24-line screen goes round unchanged.
    Put("real.bbs", page);
    std::string error, notice;
    ASSERT_TRUE(Convert(Path("real.bbs"), Format::WildCat, Path("again.bbs"), Format::WildCat, {}, error, notice));
    EXPECT_EQ(Get("again.bbs"), page);
}

TEST_F(ConvertFiles, WideArtIsCutWithAWordAndTheInputIsNeverOverwritten) {
    Bytes art;
    for (int row = 0; row < 3; ++row) art += std::string(80, 'a') + std::string(20, 'b');
    Put("wide.ans", art + '\x1a' + SauceFor(100, "Wide"));
    std::string error, notice;
    ASSERT_TRUE(Convert(Path("wide.ans"), Format::Ansi, Path("wide.bbs"), Format::WildCat, {}, error, notice)) << error;
    EXPECT_EQ(notice, "lines wider than 80 columns were cut: columns 81 to 100 are left out");
    EXPECT_EQ(ReadPages(Format::WildCat, Get("wide.bbs"))[0].Cells[2][79].Character, 'a');

    // The input itself, by its name, another path or a link: refused, the
    // file as it was; --force writes over it.
    const Bytes before = Get("wide.ans");
    fs::create_symlink(Path("wide.ans"), Path("link.ans"));
    for (const std::string& output : {Path("wide.ans"), dir_ + "/./wide.ans", Path("link.ans")}) {
        SCOPED_TRACE(output);
        EXPECT_FALSE(Convert(Path("wide.ans"), Format::Ansi, output, Format::Ansi, {}, error, notice));
        EXPECT_EQ(error, output + " is the input file; give --force to write over it");
        EXPECT_EQ(Get("wide.ans"), before);
    }
    ConvertOptions force;
    force.Force = true;
    ASSERT_TRUE(Convert(Path("wide.ans"), Format::Ansi, Path("wide.ans"), Format::Ansi, force, error, notice)) << error;
    EXPECT_NE(Get("wide.ans"), before);
    // Nothing cut, nothing said.
    Put("narrow.ans", std::string(80, 'n'));
    ASSERT_TRUE(Convert(Path("narrow.ans"), Format::Ansi, Path("narrow.bbs"), Format::WildCat, {}, error, notice));
    EXPECT_EQ(notice, "");
}

TEST_F(ConvertFiles, OurFilesRoundTripThroughEveryFormatAndLineEndTarget) {
    const Pages pages = EveryAttributeDrawing();
    struct Target {
        const char* name;
        Format format;
        AnsiTarget ansi;
    } targets[] = {
        {"wildcat", Format::WildCat, {}},
        {"pcboard", Format::PCBoard, {}},
        {"ansi, wrap", Format::Ansi, {AnsiLineEnds::Wrap, false}},
        {"ansi, crlf", Format::Ansi, {AnsiLineEnds::CrLf, false}},
        {"ansi, utf-8, wrap", Format::Ansi, {AnsiLineEnds::Wrap, true}},
        {"ansi, utf-8, crlf", Format::Ansi, {AnsiLineEnds::CrLf, true}},
    };
    Put("start.bbs", Write(Format::WildCat, pages));
    for (const Target& first : targets)
        for (const Target& second : targets) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            ConvertOptions one, two;
            one.Ansi = first.ansi, two.Ansi = second.ansi;
            std::string error, notice;
            ASSERT_TRUE(Convert(Path("start.bbs"), Format::WildCat, Path("one"), first.format, one, error, notice));
            ASSERT_TRUE(Convert(Path("one"), first.format, Path("two"), second.format, two, error, notice));
            ExpectSamePages(pages, ReadPages(second.format, Get("two")));
        }
}
