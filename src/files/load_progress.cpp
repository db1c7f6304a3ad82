#include "files/load_progress.h"

#include <chrono>
#include <cstdio>

#include "core/read_key.h"
#include "platform/memory.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

int LoadMomentMs = 300;

namespace {

constexpr int64_t kLookEveryMs = 50;       // keys and the message, once shown
constexpr size_t kReleaseStep = 1u << 20;  // text handed back in steps of this many bytes

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LoadProgress::LoadProgress(uint8_t* text, size_t size)
    : text_(text), size_(size), startedMs_(NowMs()), nextLookMs_(startedMs_ + LoadMomentMs) {}

LoadProgress::~LoadProgress() {
    // A load that went through shows the new drawing over the message.
    if (shown_ && givenUp_) RestoreRect(23, 0, 23, 79, keptRow_);
}

void LoadProgress::Show(size_t position, size_t pages) {
    if (!shown_) {
        SaveRect(23, 0, 23, 79, keptRow_);
        shown_ = true;
    }
    char text[kScreenColumns + 1];
    if (position > 0 && size_ > 0)
        std::snprintf(text, sizeof text, "Loading Page %zu, %zu%% Read   ESC Aborts", pages, position * 100 / size_);
    else
        std::snprintf(text, sizeof text, "Loading Page %zu   ESC Aborts", pages);
    ClearMessageRow(23);
    PutText(23, 0, Palette::Text, text);
}

bool LoadProgress::Reached(size_t position, size_t pages) {
    if (givenUp_) return false;
    if (text_ != nullptr && position >= released_ + kReleaseStep && position <= size_) {
        platform::ReleaseFront(text_, position);
        released_ = position;
    }
    const int64_t now = NowMs();
    if (now < nextLookMs_) return true;
    nextLookMs_ = now + kLookEveryMs;
    Show(position, pages);
    // ESC typed gives the load up; any other key typed waits for the
    // drawing (an ESC behind it is not seen).
    if (PeekTypedKey() == Key::Esc) {
        ReadKey();
        givenUp_ = true;
    }
    return !givenUp_;
}
