// Screen files: the writer and the reader over a generated multi-page file of
// about 10 MiB, beside memcpy over the same bytes.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// Pages as drawings have them: runs of characters (never the colour-code
// sign) in changing colours, the rows' ends often blank.
std::vector<ScreenImage> MakePages(size_t count) {
    std::vector<ScreenImage> pages(count);
    uint32_t state = 2024;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (ScreenImage& page : pages) {
        for (int row = 0; row < kScreenRows; ++row) {
            const int used = 40 + static_cast<int>(next() % 41);
            int column = 0;
            while (column < kScreenColumns) {
                const int length = 2 + static_cast<int>(next() % 12);
                const uint8_t color = static_cast<uint8_t>(next() % 256);
                for (int i = 0; i < length && column < kScreenColumns; ++i, ++column) {
                    uint8_t character = static_cast<uint8_t>(32 + next() % 223);
                    if (character == '@') character = '#';
                    page.Cells[row][column] = column < used ? Cell{character, color} : Cell{' ', 7};
                }
            }
        }
    }
    return pages;
}

}  // namespace

void MeasureScreenFiles(Report& report) {
    // Size the drawing so that its file is about 10 MiB.
    std::vector<ScreenImage> sample = MakePages(16);
    std::vector<const ScreenImage*> pointers;
    for (const ScreenImage& page : sample) pointers.push_back(&page);
    const size_t sampleSize = EncodeScreenFile(pointers.data(), pointers.size(), ScreenRectangle{}).size();
    const size_t pageCount = kFileSize * sample.size() / sampleSize + 1;
    std::vector<ScreenImage> pages = MakePages(pageCount);
    pointers.clear();
    for (const ScreenImage& page : pages) pointers.push_back(&page);

    double writeSeconds = 1e9;
    std::string file;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        file = EncodeScreenFile(pointers.data(), pointers.size(), ScreenRectangle{});
        writeSeconds = std::min(writeSeconds, Seconds(std::chrono::steady_clock::now() - start));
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
    report.push_back({Format("Screen file writer (%s)", size.c_str()), Format("%.0f MB/s", megabytes / writeSeconds),
                      Format("memcpy %.0f MB/s", megabytes / copySeconds)});
    report.push_back({Format("Screen file reader (same file; %zu pages read)", pagesRead),
                      Format("%.0f MB/s", megabytes / readSeconds), Format("memcpy %.0f MB/s", megabytes / copySeconds)});
}

}  // namespace bench
