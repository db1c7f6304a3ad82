// tessela-convert: turns screen files from one format into another, previews
// them in a terminal and renders them as pictures.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "font_lettering.h"
#include "formats.h"
#include "message_text.h"
#include "codec/outline_style.h"
#include "platform/colour_decision.h"
#include "platform/output_file.h"

namespace {

// Every line of the usage within 80 columns.
const char* const kOptionsUsage =
    "An OUTPUT of - writes to standard output; an INPUT of - reads standard input.\n"
    "Options (-- ends them: every later argument is a file name):\n"
    "  --from FORMAT    the input format\n"
    "  --to FORMAT      the output format\n"
    "  --sauce          end ANSI output with a SAUCE record (one the input had is\n"
    "                   kept anyway)\n"
    "  --title TEXT     the title of that SAUCE record\n"
    "  --line-ends wrap|crlf  ansi output: wrap (the default) ends a full 80-column\n"
    "                   row by the terminal's wrap alone, for 80-column DOS-style\n"
    "                   callers; crlf ends every row with CR LF, right in a\n"
    "                   terminal of any width\n"
    "  --utf8           ansi output as UTF-8 with the bright colour codes, for\n"
    "                   modern terminals\n"
    "  --force          write over the input file itself\n"
    "  --cell-width 8|9 png output: 8 dots a cell (640x400 a page), or 9 as a VGA's\n"
    "                   720x400 text mode\n"
    "  --colors 16|24   colours of utf8 output (default: TESSELA_COLORS, else what\n"
    "                   TERM, its terminfo entry and COLORTERM say the terminal can\n"
    "                   show, as the editor decides)\n"
    "  --font PATH      the PSF console font for png output\n"
    "                   (default /usr/share/consolefonts/default8x16.psf.gz)\n"
    "Lettering: tessela-convert --tdf FONT[:N] --text TEXT [OPTIONS] OUTPUT draws\n"
    "TEXT (lines split on \\n) in font N (from 1; default the first) of the TheDraw\n"
    "font file FONT; --tdf FONT --list lists its fonts.\n"
    "  --attribute HH   the colour of block and outline letters (two hexadecimal\n"
    "                   digits; default 0F)\n"
    "  --outline N      the outline style of outline letters, 0 to 15 (default 0)\n"
    "  --help, --version\n";

std::string Usage() {
    return "Usage: tessela-convert [OPTIONS] [--] INPUT OUTPUT\n"
           "Converts a screen file. The input's format comes from its content (its ending\n"
           "breaks a tie), the output's from its ending; --from and --to name them.\n"
           "The formats:\n" +
           FormatUsage() + kOptionsUsage;
}

int Fail(const std::string& message) {
    ReportMessage(message);
    return 1;
}

// Wrong usage (an unknown option, an option without its value or with one
// it does not take) is status 2, as a wrong number of names is.
int WrongUsage(const std::string& message) {
    ReportMessage(message + " (tessela-convert --help shows the usage)");
    return 2;
}

// A signal that ends the program removes the new file of a write in
// progress first, then ends it as the signal would.
void OnEndingSignal(int signalNumber) {
    platform::RemovePendingOutputFile();
    raise(signalNumber);  // SA_RESETHAND: the default action again
}

void InstallSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        // One ignored from the start (a background job's SIGINT) stays ignored.
        struct sigaction previous {};
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signalNumber, &action, nullptr);
    }
    // Past the file-size limit a write fails with EFBIG and is reported,
    // instead of the program dying half way through its output.
    signal(SIGXFSZ, SIG_IGN);
}

// The lettering options, and lettering or listing once they are read.
struct Lettering {
    std::string Font;        // --tdf
    std::string Text;        // --text
    bool HasText = false;
    bool List = false;       // --list
    LetterColours Colours{0x0F, 0};
    bool Styled = false;     // --attribute or --outline given

    bool Given() const { return !Font.empty() || HasText || List || Styled; }

    // An empty text, or what is wrong with the option's value.
    std::string Option(const std::string& word, const std::string& value) {
        if (word == "--tdf") Font = value;
        else if (word == "--text") Text = value, HasText = true;
        else if (word == "--attribute") {
            if (value.size() != 2 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return "--attribute takes two hexadecimal digits, as 1E";
            Colours.Attribute = static_cast<uint8_t>(std::stoi(value, nullptr, 16));
            Styled = true;
        } else {
            if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) >= kOutlineStyles)
                return "--outline takes a style from 0 to 15";
            Colours.OutlineStyle = std::stoi(value);
            Styled = true;
        }
        return "";
    }

    // names: how many file names were given; output: the last of them.
    int Run(int names, const std::string& output, const std::string& to, const std::string& ansiOnly,
            const ConvertOptions& options) const {
        if (Font.empty()) return WrongUsage("--text, --list, --attribute and --outline go with --tdf FONT");
        if (List == HasText) return WrongUsage("--tdf takes either --text TEXT OUTPUT or --list");
        if (names != (List ? 0 : 1)) return WrongUsage(List ? "--list takes no file name" : "--text takes one OUTPUT");
        FontChoice choice;
        std::vector<TdfFont> fonts;
        std::string error, notice;
        if (!ParseFontChoice(Font, choice, error)) return WrongUsage(error);
        if (!LoadFontFile(choice.Path, fonts, error)) return Fail(error);
        if (List) {
            std::fputs(FontListing(fonts).c_str(), stdout);
            return 0;
        }
        if (choice.Number > static_cast<int>(fonts.size()))
            return Fail(choice.Path + " holds " + std::to_string(fonts.size()) + " font(s), not " +
                        std::to_string(choice.Number));
        const std::optional<Format> chosen = to.empty() ? std::nullopt : ParseFormat(to);
        if (!to.empty() && !chosen) return Fail("unknown format " + to);
        const auto format = FormatFromName(output, true, chosen);
        if (!format) return Fail("cannot tell the format of " + output + "; name it with --to");
        if (!ansiOnly.empty() && *format != Format::Ansi) return WrongUsage(ansiOnly + " is for ansi output");
        const Drawing drawing = LetteringDrawing(fonts[choice.Number - 1], Text, Colours, notice);
        std::string written;
        if (!WriteDrawingFile(drawing, output, *format, options, error, written)) return Fail(error);
        if (!written.empty()) notice += (notice.empty() ? "" : "; ") + written;
        if (!notice.empty()) ReportMessage(notice);
        return 0;
    }
};

// The command line: options, then the input and output names. -- ends the
// options, so that a file whose name starts with - can be named.
int Run(int argc, char** argv) {
    ConvertOptions options;
    options.TrueColor = platform::DecideTrueColor(platform::ColorFactsFromEnvironment());
    std::string input, output, from, to;
    std::string ansiOnly;  // an option given that only ansi output takes
    bool pngOnly = false;  // --cell-width 9, which only png output takes
    Lettering lettering;
    int positional = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool option = !optionsEnded && word.size() > 1 && word[0] == '-';
        if (!option) {
            if (positional == 0) input = word;
            else if (positional == 1) output = word;
            ++positional;
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            std::fputs(Usage().c_str(), stdout);
            return 0;
        } else if (word == "--version") {
            std::puts("tessela-convert " TESSELA_VERSION);
            return 0;
        } else if (word == "--from" || word == "--to" || word == "--title" || word == "--colors" || word == "--font" ||
                   word == "--line-ends" || word == "--cell-width") {
            if (i + 1 >= argc) return WrongUsage(word + " needs a value");
            const std::string text = argv[++i];
            if (word == "--cell-width") {
                if (text != "8" && text != "9") return WrongUsage("--cell-width takes 8 or 9");
                options.CellWidth = text == "9" ? 9 : 8;
                pngOnly = options.CellWidth == 9;
            } else if (word == "--line-ends") {
                if (text != "wrap" && text != "crlf") return WrongUsage("--line-ends takes wrap or crlf");
                options.Ansi.LineEnds = text == "crlf" ? AnsiLineEnds::CrLf : AnsiLineEnds::Wrap;
                ansiOnly = "--line-ends";
            } else if (word == "--from") from = text;
            else if (word == "--to") to = text;
            else if (word == "--title") options.Title = text;
            else if (word == "--font") options.FontPath = text;
            else if (const auto choice = platform::ParseColorChoice(text); choice && text != "palette" && text != "256")
                options.TrueColor = *choice == platform::ColorChoice::TrueColor;
            else return WrongUsage("--colors takes 16 or 24");
        } else if (word == "--tdf" || word == "--text" || word == "--attribute" || word == "--outline") {
            if (i + 1 >= argc) return WrongUsage(word + " needs a value");
            if (const std::string problem = lettering.Option(word, argv[++i]); !problem.empty())
                return WrongUsage(problem);
        } else if (word == "--list") {
            lettering.List = true;
        } else if (word == "--sauce") {
            options.Sauce = true;
        } else if (word == "--utf8") {
            options.Ansi.Utf8 = true;
            ansiOnly = "--utf8";
        } else if (word == "--force") {
            options.Force = true;
        } else {
            return WrongUsage("unknown option " + word);
        }
    }
    if (lettering.Given()) return lettering.Run(positional, output.empty() ? input : output, to, ansiOnly, options);
    if (positional != 2) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    // A format named with --from or --to stands; otherwise the output's name
    // tells its format.
    const std::optional<Format> chosenInput = from.empty() ? std::nullopt : ParseFormat(from);
    if (!from.empty() && !chosenInput) return Fail("unknown format " + from);
    const std::optional<Format> chosenOutput = to.empty() ? std::nullopt : ParseFormat(to);
    if (chosenInput && !CanRead(*chosenInput)) return Fail(FormatName(*chosenInput) + " can only be written");
    if (!to.empty() && !chosenOutput) return Fail("unknown format " + to);
    const auto outputFormat = FormatFromName(output, true, chosenOutput);
    if (!outputFormat) return Fail("cannot tell the format of " + output + "; name it with --to");
    if (!ansiOnly.empty() && *outputFormat != Format::Ansi) return WrongUsage(ansiOnly + " is for ansi output");
    if (pngOnly && *outputFormat != Format::Png) return WrongUsage("--cell-width is for png output");
    // The input's format is told by its content once it is read (Convert).
    std::string error, notice;
    if (!Convert(input, chosenInput, output, *outputFormat, options, error, notice)) return Fail(error);
    if (!notice.empty()) ReportMessage(notice);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    InstallSignals();
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Nothing has been written: the output is made whole before it is written.
        return Fail("out of memory");
    }
}
