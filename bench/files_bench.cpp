// Screen files: the writer and the reader over generated multi-page files of
// about 10 MiB (the present drawing, and one of long colour runs), beside
// memcpy over the same bytes; then whole drawings saved and loaded through
// the editor's commands.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "drawings.h"
#include "codec/ansi_format.h"
#include "codec/screen_file_reader.h"
#include "codec/screen_file_writer.h"
#include "report.h"

namespace bench {
namespace {

constexpr size_t kFileSize = 10u << 20;
constexpr int kRounds = 5;  // the best of five

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

std::string EncodePages(const std::vector<ScreenImage>& pages) {
    std::vector<const ScreenImage*> pointers;
    for (const ScreenImage& page : pages) pointers.push_back(&page);
    return EncodeScreenFile(pointers.data(), pointers.size(), ScreenRectangle{});
}

// The writer and the reader on a drawing of about kFileSize bytes of file.
void MeasureDrawing(const char* name, std::vector<ScreenImage> (*make)(size_t), Report& report) {
    const size_t sampleSize = EncodePages(make(16)).size();
    const size_t pageCount = kFileSize * 16 / sampleSize + 1;
    const std::vector<ScreenImage> pages = make(pageCount);
    std::vector<const ScreenImage*> pointers;
    for (const ScreenImage& page : pages) pointers.push_back(&page);

    double writeSeconds = 1e9;
    std::string file;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        file = EncodeScreenFile(pointers.data(), pointers.size(), ScreenRectangle{});
        writeSeconds = std::min(writeSeconds, Seconds(std::chrono::steady_clock::now() - start));
    }
    // The ANSI writer on the same drawing, its MB/s of its own output.
    double ansiSeconds = 1e9;
    size_t ansiSize = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const std::string art = WriteAnsi(pointers.data(), pointers.size(), ScreenRectangle{}, nullptr, false);
        ansiSeconds = std::min(ansiSeconds, Seconds(std::chrono::steady_clock::now() - start));
        ansiSize = art.size();
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    double readSeconds = 1e9;
    size_t pagesRead = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<ScreenImage> read = DecodeScreenText(bytes, file.size(), 7, pageCount + 1);
        readSeconds = std::min(readSeconds, Seconds(std::chrono::steady_clock::now() - start));
        pagesRead = read.size();
    }
    std::vector<uint8_t> copy(file.size());
    double copySeconds = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), file.data(), file.size());
        asm volatile("" : : "r"(copy.data()) : "memory");
        copySeconds = std::min(copySeconds, Seconds(std::chrono::steady_clock::now() - start));
    }
    const double megabytes = static_cast<double>(file.size()) / 1e6;
    const std::string size = Format("%.1f MiB, %zu pages", static_cast<double>(file.size()) / (1 << 20), pageCount);
    const std::string beside = Format("memcpy %.0f MB/s", megabytes / copySeconds);
    report.push_back({Format("Screen file writer, %s (%s)", name, size.c_str()),
                      Format("%.0f MB/s", megabytes / writeSeconds), beside});
    // The goal: the ANSI writer within 1.5x of the screen file writer's MB/s.
    const double ansiRate = static_cast<double>(ansiSize) / 1e6 / ansiSeconds;
    const double wildCatRate = megabytes / writeSeconds;
    report.push_back({Format("ANSI writer, %s (%.1f MiB of art)", name, static_cast<double>(ansiSize) / (1 << 20)),
                      Format("%.0f MB/s%s", ansiRate, ansiRate * 1.5 >= wildCatRate ? "" : " **below 1/1.5 of the screen file writer**"),
                      Format("screen file writer %.0f MB/s", wildCatRate)});
    const bool whole = pagesRead == pageCount;  // the cells themselves are the unit tests' concern
    report.push_back({Format("Screen file reader, %s (same file; %zu pages read)", name, pagesRead),
                      Format("%.0f MB/s%s", megabytes / readSeconds, whole ? "" : " **not every page read**"),
                      beside, !whole});
}

}  // namespace

void MeasureScreenFiles(Report& report) {
    MeasureDrawing("present drawing", MakePresentDrawing, report);
    MeasureDrawing("long colour runs", MakeLongRunsDrawing, report);
    MeasureLoadAndSave(report);
}

}  // namespace bench
