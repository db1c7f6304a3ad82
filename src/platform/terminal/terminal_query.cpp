// The start-up questions to the terminal (platform/terminal_reports.cpp lists
// them and their answers; nothing else is sent here) and what the editor does
// with the answers: a 24-bit colour answer may switch the colours, the cursor
// style is put back on the way out. A terminal that answers the device
// attributes request, as all do, ends the wait as soon as that answer comes;
// one that answers nothing costs kAnswerWaitMs once.
#include "platform/terminal/terminal_internal.h"
#include "platform/terminal/terminal_mode.h"
#include "platform/key_decoder.h"
#include "platform/terminal_reports.h"

namespace platform::terminal {

namespace {

// The longest start-up wait: short enough not to be felt, long enough for a
// local terminal and most network links. Answers that come later still count.
constexpr int kAnswerWaitMs = 50;

}  // namespace

bool TakeReports() {
    bool answered = false;
    for (const std::string& report : Decoder.Reports) {
        const TerminalReport parsed = ParseTerminalReport(report);
        switch (parsed.What) {
            case TerminalReport::Kind::CursorStyle: SetUserCursorStyle(parsed.Style); break;
            case TerminalReport::Kind::TrueColor: TakeTrueColorAnswer(); break;
            case TerminalReport::Kind::DeviceAttributes: answered = true; break;
            case TerminalReport::Kind::Other: break;
        }
    }
    Decoder.Reports.clear();
    return answered;
}

void AskTerminal() {
    WriteAll(kTerminalQuestions.data(), kTerminalQuestions.size());
    const int64_t end = NowMs() + kAnswerWaitMs;
    for (;;) {
        HoldDecodedKeys();
        if (TakeReports()) return;
        const int64_t left = end - NowMs();
        if (left <= 0 || !ReadTerminalFor(static_cast<int>(left))) return;
    }
}

}  // namespace platform::terminal
