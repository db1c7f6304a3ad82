// tessela-convert: turns screen files from one format into another, previews
// them in a terminal and renders them as pictures.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "formats.h"
#include "platform/output_file.h"

namespace {

const char* const kUsage =
    "Usage: tessela-convert [OPTIONS] INPUT OUTPUT\n"
    "Converts a screen file. Formats come from the file endings or are named:\n"
    "  wildcat  WildCat! @XY@ colour codes (.bbs, .wc)\n"
    "  pcboard  PCBoard @Xhl colour codes (.pcb)\n"
    "  ansi     ANSI art (.ans)\n"
    "  utf8     UTF-8 text with colour escapes for a terminal (.txt, .utf8; the default for -)\n"
    "  png      a picture, 640x400 a page (.png)\n"
    "An OUTPUT of - writes to standard output; an INPUT of - reads standard input.\n"
    "Options:\n"
    "  --from FORMAT    the input format\n"
    "  --to FORMAT      the output format\n"
    "  --sauce          end ANSI output with a SAUCE record\n"
    "  --title TEXT     the title of that SAUCE record\n"
    "  --colors 16|24   colours of utf8 output (default: 24 when COLORTERM says truecolor or 24bit)\n"
    "  --font PATH      the PSF console font for png output (default /usr/share/consolefonts/default8x16.psf.gz)\n"
    "  --help, --version\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "tessela-convert: %s\n", message.c_str());
    return 1;
}

bool TerminalHasTrueColour() {
    const char* colourTerm = std::getenv("COLORTERM");
    return colourTerm != nullptr && (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0);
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

}  // namespace

int main(int argc, char** argv) {
    InstallSignals();
    ConvertOptions options;
    options.TrueColour = TerminalHasTrueColour();
    std::string input, output, from, to;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            (void)name;
            return std::string(argv[++i]);
        };
        if (word == "--help" || word == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (word == "--version") {
            std::puts("tessela-convert 1.00");
            return 0;
        } else if (word == "--from" || word == "--to" || word == "--title" || word == "--colors" || word == "--font") {
            const auto text = value(word.c_str());
            if (!text) return Fail(word + " needs a value");
            if (word == "--from") from = *text;
            else if (word == "--to") to = *text;
            else if (word == "--title") options.Title = *text;
            else if (word == "--font") options.FontPath = *text;
            else if (*text == "16") options.TrueColour = false;
            else if (*text == "24") options.TrueColour = true;
            else return Fail("--colors takes 16 or 24");
        } else if (word == "--sauce") {
            options.Sauce = true;
        } else if (word.size() > 1 && word[0] == '-' && word != "-" && word.rfind("--", 0) != 0) {
            return Fail("unknown option " + word);
        } else if (word.rfind("--", 0) == 0 && word != "--") {
            return Fail("unknown option " + word);
        } else {
            if (positional == 0) input = word;
            else if (positional == 1) output = word;
            ++positional;
        }
    }
    if (positional != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    const auto inputFormat = from.empty() ? FormatFromName(input, false) : ParseFormat(from);
    if (!inputFormat) return Fail(from.empty() ? "cannot tell the format of " + input + "; name it with --from"
                                               : "unknown format " + from);
    const auto outputFormat = to.empty() ? FormatFromName(output, true) : ParseFormat(to);
    if (!outputFormat) return Fail(to.empty() ? "cannot tell the format of " + output + "; name it with --to"
                                              : "unknown format " + to);
    if (!CanRead(*inputFormat)) return Fail(FormatName(*inputFormat) + " can only be written");
    if (!Convert(input, *inputFormat, output, *outputFormat, options, error)) return Fail(error);
    return 0;
}
