// The recovery file's reader over random bytes, and what it reads put back
// into the editor (the headless backend): the snapshot and every record the
// reader lets through replayed through the undo history. Afterwards the page
// list and the cursor must hold together
// and the history's copy must be the drawing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "headless/headless.h"
#include "pages/history.h"
#include "platform/process.h"
#include "recovery/recovery_format.h"
#include "recovery/recovery_restore.h"
#include "shared/types.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant: %s\n", what);
    std::abort();
}

void CheckEditor() {
    int count = 0;
    bool currentFound = false;
    const ScreenPage* previous = nullptr;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) {
        ++count;
        Check(page->Prev == previous, "the list's links agree");
        Check(page->Buffer != nullptr, "every page has its image");
        if (page == Editor.CurrentPage) {
            currentFound = true;
            Check(Editor.PageNumber == count, "the page number is the current page's place");
        }
        previous = page;
    }
    Check(currentFound, "the current page is in the list");
    Check(Editor.PageCount == count, "the page count is the list's length");
    Check(Editor.CursorRow >= 0 && Editor.CursorRow <= 23, "the cursor row lies on the drawing");
    Check(Editor.CursorColumn >= 0 && Editor.CursorColumn <= 79, "the cursor column lies on the drawing");
    Check(HistoryTracksDrawing(), "the history's copy is the drawing");
}

// Gives every frame the checksum of its body, as the editor would have
// written it: the records' contents are then what is tried, not the check.
std::vector<uint8_t> WithChecksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    size_t at = recovery::kPreambleBytes;
    while (at + recovery::kFrameBytes <= bytes.size()) {
        const size_t length = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<size_t>(bytes[at + 3]) << 24;
        if (length == 0 || length > bytes.size() - at - recovery::kFrameBytes) break;
        const uint32_t crc = recovery::Crc32(bytes.data() + at + recovery::kFrameBytes, length);
        for (int i = 0; i < 4; ++i) bytes[at + 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
        at += recovery::kFrameBytes + length;
    }
    return bytes;
}

}  // namespace

// The first byte: odd, the input as it is; even, with its checksums made good.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
    if (inputSize == 0) return 0;
    const std::vector<uint8_t> fixed = (input[0] & 1) != 0 ? std::vector<uint8_t>(input + 1, input + inputSize)
                                                           : WithChecksums(input + 1, inputSize - 1);
    const uint8_t* data = fixed.data();
    const size_t size = fixed.size();
    const recovery::RecoveryContents contents = recovery::ReadRecovery(data, size);
    Check(contents.WholeBytes <= size, "the whole records lie within the file");
    for (const recovery::FrameSpan& frame : contents.Log)
        Check(frame.Offset <= size && frame.Size <= size - frame.Offset, "every record lies within the file");
    if (contents.Outcome != recovery::RecoveryContents::State::Recoverable) return 0;
    // A fresh editor past its title screen, then the file's drawing.
    static const std::string start = platform::GetWorkingDirectory();
    headless::RunEditor({}, {Key::Space});
    recovery::RestoreRecovery(data, contents);
    CheckEditor();
    platform::ChangeDirectory(start);  // the recovery goes to the drawing's directory
    return 0;
}
