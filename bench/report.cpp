#include "report.h"

#include <cstdarg>
#include <cstdio>

namespace bench {

std::string Format(const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

int PrintReport(const Report& report) {
    std::printf("| Figure | Tessela | Beside it, same run |\n|---|---|---|\n");
    int wrong = 0;
    for (const ReportRow& row : report) {
        std::printf("| %s | %s | %s |\n", row.Figure.c_str(), row.Tessela.c_str(), row.Beside.c_str());
        wrong += row.Wrong ? 1 : 0;
    }
    return wrong;
}

}  // namespace bench
