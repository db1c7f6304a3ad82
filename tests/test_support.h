// Helpers for behaviour tests: key scripts in, screen cells out.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "editor/main_loop.h"
#include "platform/display.h"
#include "headless/headless.h"

// A key script from KeyCodes and texts (each character of a text is a key):
// Script(Key::AltS, "name.bbs", Key::Enter).
inline void AppendKeys(std::vector<KeyCode>&) {}
template <typename... Rest>
void AppendKeys(std::vector<KeyCode>& keys, const char* text, Rest... rest);
template <typename... Rest>
void AppendKeys(std::vector<KeyCode>& keys, KeyCode key, Rest... rest) {
    keys.push_back(key);
    AppendKeys(keys, rest...);
}
template <typename... Rest>
void AppendKeys(std::vector<KeyCode>& keys, const char* text, Rest... rest) {
    for (const char* c = text; *c != '\0'; ++c) keys.push_back(static_cast<unsigned char>(*c));
    AppendKeys(keys, rest...);
}
template <typename... Parts>
std::vector<KeyCode> Script(Parts... parts) {
    std::vector<KeyCode> keys;
    AppendKeys(keys, parts...);
    return keys;
}

// One key script after another.
inline std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The keys that mark (top, left)-(bottom, right) with ALT-B from a cursor at
// (top, left): SPACE, then Down and Right to the far corner, SPACE.
inline std::vector<KeyCode> Mark(int top, int left, int bottom, int right) {
    std::vector<KeyCode> keys{Key::AltB, Key::Space};
    for (int row = top; row < bottom; ++row) keys.push_back(Key::Down);
    for (int column = left; column < right; ++column) keys.push_back(Key::Right);
    keys.push_back(Key::Space);
    return keys;
}

// The key that takes down "The Drawing Has Unsaved Changes", which ALT-L
// shows before its picker while the drawing differs from its file.
constexpr KeyCode kPastUnsavedMessage = Key::Space;

// Runs the editor from start-up: one key passes the title screen, then the
// script. Returns how the run ended.
inline headless::RunResult RunKeys(std::vector<KeyCode> keys, const std::vector<std::string>& arguments = {}) {
    keys.insert(keys.begin(), Key::Space);
    return headless::RunEditor(arguments, std::move(keys));
}

// Runs the main loop on from the present state over the keys, until they run
// out; afterEachKey, when given, runs after each key. Keys that run out in
// the middle of a command end it there, to look at its screen; the next run
// starts again in the main loop.
inline void RunFromHere(std::vector<KeyCode> keys, const std::function<void()>& afterEachKey = nullptr) {
    headless::SetKeys(std::move(keys));
    try {
        for (;;) {
            DispatchKey(ReadKey());
            ShowPosition();
            if (afterEachKey) afterEachKey();
        }
    } catch (const headless::ScriptEnded&) {
    }
}

// The display, cell by cell.
inline const Cell& CellAt(int row, int column) { return platform::DisplayMemory.Cells[row][column]; }
inline int CharAt(int row, int column) { return CellAt(row, column).Character; }
inline int AttrAt(int row, int column) { return CellAt(row, column).Attribute; }

// The characters of a row from column `from` for `count` cells, as bytes.
inline std::string RowText(int row, int from = 0, int count = 80) {
    std::string text;
    for (int column = from; column < from + count && column < 80; ++column)
        text += static_cast<char>(CharAt(row, column));
    return text;
}

// The same for a page image.
inline std::string ImageRowText(const ScreenImage& image, int row, int from = 0, int count = 80) {
    std::string text;
    for (int column = from; column < from + count && column < 80; ++column)
        text += static_cast<char>(image.Cells[row][column].Character);
    return text;
}
