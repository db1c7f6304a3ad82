#include "platform/terminal_notice.h"

#include <deque>
#include <set>

namespace platform {
namespace {

std::deque<std::string> notices;  // posted, not yet taken
std::set<std::string> posted;     // every text ever posted: each is shown once
bool textEntry = false;           // an entry field reads its keys

}  // namespace

void PostTerminalNotice(const std::string& text) {
    if (!posted.insert(text).second) return;
    notices.push_back(text);
}

std::string TakeTerminalNotice() {
    if (notices.empty()) return "";
    std::string text = notices.front();
    notices.pop_front();
    return text;
}

void ForgetTerminalNotices() {
    notices.clear();
    posted.clear();
    textEntry = false;
}

void SetTextEntry(bool on) { textEntry = on; }

bool InTextEntry() { return textEntry; }

}  // namespace platform
