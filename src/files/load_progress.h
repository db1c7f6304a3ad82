// A load that takes longer than a moment shows how far it has got on the
// message line, and ESC gives it up (the drawing stays as it was); other
// keys typed meanwhile wait for the loaded drawing. The
// readers report after every page; the file's bytes already read are handed
// back to the system as they go, so that a large file and the drawing made
// from it are not both held in full.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/editor_state.h"

// How long a load runs before its progress is shown and ESC is looked for.
extern int LoadMomentMs;

class LoadProgress {
public:
    // The file's text, which the reader reads from the start onwards.
    LoadProgress(uint8_t* text, size_t size);
    ~LoadProgress();  // row 23 as it was, when the load was given up
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // After each page: `pages` read, the text read up to `position` (0 when
    // the reader cannot say). False once the user has given the load up.
    bool Reached(size_t position, size_t pages);
    bool GivenUp() const { return givenUp_; }

private:
    void Show(size_t position, size_t pages);

    uint8_t* text_;
    size_t size_;
    size_t released_ = 0;    // bytes at the start of the text handed back
    int64_t startedMs_;      // when the load began
    int64_t nextLookMs_;     // when the keys and the message are next looked at
    bool shown_ = false;     // row 23 holds the progress (its cells kept)
    bool givenUp_ = false;
    Cell keptRow_[kScreenColumns];
};
