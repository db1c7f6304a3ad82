// Helpers for the recovery file's tests: the state directory the unit tests
// use, the recovery files in it, and runs of the editor cut off and started
// again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../pages/history_test_support.h"
#include "platform/kept_file.h"
#include "platform/state_directory.h"
#include "recovery/recovery_format.h"
#include "recovery/recovery_keeper.h"
#include "recovery/recovery_names.h"
#include "test_support.h"

namespace recoverytest {

inline std::string StateDir() { return platform::StateDirectory(); }

// The recovery files in the state directory, by name.
inline std::vector<std::string> RecoveryFiles() { return platform::NamesEndingIn(StateDir(), recovery::kRecoveryEnding); }

inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The file's records alone: while an editor holds its file (and when one
// was killed) the records are followed by the zeros kept for the records to
// come; this cuts them off where a record's length is zero.
inline std::vector<uint8_t> RecordBytes(const std::string& path) {
    std::vector<uint8_t> bytes = FileBytes(path);
    size_t at = recovery::kPreambleBytes;
    while (at + recovery::kFrameBytes <= bytes.size()) {
        const size_t length = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<size_t>(bytes[at + 3]) << 24;
        if (length == 0 || length > bytes.size() - at - recovery::kFrameBytes) break;
        at += recovery::kFrameBytes + length;
    }
    if (at < bytes.size() && std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), [](uint8_t b) { return b == 0; }))
        bytes.resize(at);
    return bytes;
}

inline void PutBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void PutText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The one recovery file there is (a failure when there is not exactly one).
inline std::string OnlyRecoveryFile() {
    const std::vector<std::string> files = RecoveryFiles();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? "" : StateDir() + "/" + files[0];
}

inline recovery::RecoveryContents ContentsOf(const std::vector<uint8_t>& bytes) {
    return recovery::ReadRecovery(bytes.data(), bytes.size());
}

// A run that finds what the runs before it left, as an editor started after
// they were cut off would.
inline headless::RunResult RunAgain(std::vector<KeyCode> keys, const std::vector<std::string>& arguments = {}) {
    headless::KeepStateDirectory = true;
    return RunKeys(std::move(keys), arguments);
}

}  // namespace recoverytest
