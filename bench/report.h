// The benchmark's one table: a row per figure, Tessela's value beside the
// yardstick measured in the same run.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ReportRow {
    std::string Figure;
    std::string Tessela;
    std::string Beside;  // the yardstick(s), named
    bool Wrong = false;  // a correctness check behind the figure failed: the run exits with status 1
};

using Report = std::vector<ReportRow>;

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints the table on standard output; returns how many rows are Wrong.
int PrintReport(const Report& report);

// Each part of the benchmark adds its rows.
void MeasureScreenBytes(Report& report);
void MeasureThroughput(Report& report);
void MeasureScreenFiles(Report& report);  // the reader and writer, then MeasureLoadAndSave
void MeasureLoadAndSave(Report& report);
void MeasureHistory(Report& report);
void MeasureDrawing(Report& report);  // the drawing tools beside one screen update
void MeasureRecovery(Report& report);  // the recovery file: per key, per update, 9,999 pages back

struct Programs {
    std::string Tessela;
    std::string Nano;  // empty: not installed
    std::string Vim;
    std::string Ansilove;  // empty: not installed
};
void MeasureTerminal(const Programs& programs, Report& report);
void MeasurePaste(const Programs& programs, Report& report);
// Keys with 9,999 pages beside one page, pictures beside ansilove, the
// memory for 9,999 pages (MeasureMemory, on a pseudo-terminal, with the
// file of such a drawing).
void MeasureScale(const Programs& programs, Report& report);
void MeasureMemory(const Programs& programs, const std::string& drawing, Report& report);

}  // namespace bench
