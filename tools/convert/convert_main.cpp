// tessela-convert: turns screen files from one format into another, previews
// them in a terminal and renders them as pictures.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "formats.h"
#include "platform/colour_decision.h"
#include "platform/output_file.h"

namespace {

const char* const kOptionsUsage =
    "An OUTPUT of - writes to standard output; an INPUT of - reads standard input.\n"
    "Options (-- ends them: every later argument is a file name):\n"
    "  --from FORMAT    the input format\n"
    "  --to FORMAT      the output format\n"
    "  --sauce          end ANSI output with a SAUCE record (one the input had is kept anyway)\n"
    "  --title TEXT     the title of that SAUCE record\n"
    "  --colors 16|24   colours of utf8 output (default: TESSELA_COLORS, else what TERM, its terminfo\n"
    "                   entry and COLORTERM say the terminal can show, as the editor decides)\n"
    "  --font PATH      the PSF console font for png output (default /usr/share/consolefonts/default8x16.psf.gz)\n"
    "  --help, --version\n";

std::string Usage() {
    return "Usage: tessela-convert [OPTIONS] [--] INPUT OUTPUT\n"
           "Converts a screen file. Formats come from the file endings or are named:\n" +
           FormatUsage() + kOptionsUsage;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tessela-convert: %s\n", message.c_str());
    return 1;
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

// The command line: options, then the input and output names. -- ends the
// options, so that a file whose name starts with - can be named.
int Run(int argc, char** argv) {
    ConvertOptions options;
    options.TrueColor = platform::DecideTrueColor(platform::ColorFactsFromEnvironment());
    std::string input, output, from, to;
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
        } else if (word == "--from" || word == "--to" || word == "--title" || word == "--colors" || word == "--font") {
            if (i + 1 >= argc) return Fail(word + " needs a value");
            const std::string text = argv[++i];
            if (word == "--from") from = text;
            else if (word == "--to") to = text;
            else if (word == "--title") options.Title = text;
            else if (word == "--font") options.FontPath = text;
            else if (const auto choice = platform::ParseColorChoice(text); choice && text != "palette")
                options.TrueColor = *choice == platform::ColorChoice::TrueColor;
            else return Fail("--colors takes 16 or 24");
        } else if (word == "--sauce") {
            options.Sauce = true;
        } else {
            return Fail("unknown option " + word);
        }
    }
    if (positional != 2) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    // A format named with --from or --to stands; otherwise the name tells it.
    const std::optional<Format> chosenInput = from.empty() ? std::nullopt : ParseFormat(from);
    if (!from.empty() && !chosenInput) return Fail("unknown format " + from);
    const std::optional<Format> chosenOutput = to.empty() ? std::nullopt : ParseFormat(to);
    const auto inputFormat = FormatFromName(input, false, chosenInput);
    if (!inputFormat) return Fail("cannot tell the format of " + input + "; name it with --from");
    if (!to.empty() && !chosenOutput) return Fail("unknown format " + to);
    const auto outputFormat = FormatFromName(output, true, chosenOutput);
    if (!outputFormat) return Fail("cannot tell the format of " + output + "; name it with --to");
    if (!CanRead(*inputFormat)) return Fail(FormatName(*inputFormat) + " can only be written");
    std::string error, notice;
    if (!Convert(input, *inputFormat, output, *outputFormat, options, error, notice)) return Fail(error);
    if (!notice.empty()) std::fprintf(stderr, "tessela-convert: %s\n", notice.c_str());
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
