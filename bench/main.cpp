// The benchmark: one table of figures, Tessela's beside a yardstick measured
// in the same run. Usage: tessela_bench TESSELA [--nano PATH] [--vim PATH]
// [--ansilove PATH] [--only bytes|throughput|files|history|drawing|recovery|terminal|paste|scale]. Exits with status 1 when a
// correctness check behind a figure failed (never because of a time).
#include <cstdio>
#include <cstring>
#include <string>

#include "report.h"

int main(int argc, char** argv) {
    bench::Programs programs;
    std::string only;  // --only bytes|throughput|files|history|drawing|recovery|terminal|paste|scale: one part alone
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--nano") == 0 && i + 1 < argc) programs.Nano = argv[++i];
        else if (std::strcmp(argv[i], "--vim") == 0 && i + 1 < argc) programs.Vim = argv[++i];
        else if (std::strcmp(argv[i], "--ansilove") == 0 && i + 1 < argc) programs.Ansilove = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else programs.Tessela = argv[i];
    }
    auto wanted = [&](const char* part) { return only.empty() || only == part; };
    if (programs.Tessela.empty() && (wanted("terminal") || wanted("paste") || wanted("scale"))) {
        std::fprintf(stderr, "usage: %s TESSELA [--nano PATH] [--vim PATH] [--only PART]\n", argv[0]);
        return 2;
    }
    bench::Report report;
    if (wanted("bytes")) {
        std::fprintf(stderr, "bytes per interaction...\n");
        bench::MeasureScreenBytes(report);
    }
    if (wanted("throughput")) {
        std::fprintf(stderr, "headless throughput...\n");
        bench::MeasureThroughput(report);
    }
    if (wanted("files")) {
        std::fprintf(stderr, "screen files...\n");
        bench::MeasureScreenFiles(report);
    }
    if (wanted("history")) {
        std::fprintf(stderr, "undo history...\n");
        bench::MeasureHistory(report);
    }
    if (wanted("drawing")) {
        std::fprintf(stderr, "drawing tools...\n");
        bench::MeasureDrawing(report);
    }
    if (wanted("recovery")) {
        std::fprintf(stderr, "the recovery file...\n");
        bench::MeasureRecovery(report);
    }
    if (wanted("terminal")) {
        std::fprintf(stderr, "pseudo-terminal: idle (10 s), latency, lone ESC...\n");
        bench::MeasureTerminal(programs, report);
    }
    if (wanted("paste")) {
        std::fprintf(stderr, "pseudo-terminal: a paste...\n");
        bench::MeasurePaste(programs, report);
    }
    if (wanted("scale")) {
        std::fprintf(stderr, "9,999 pages: keys, pictures, memory...\n");
        bench::MeasureScale(programs, report);
    }

    const int wrong = bench::PrintReport(report);
    if (wrong > 0) std::fprintf(stderr, "%d figure(s) failed their correctness check (marked **)\n", wrong);
    return wrong > 0 ? 1 : 0;
}
