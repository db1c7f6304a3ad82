// The keys of the main loop: for each, what it does, how undo sees it and
// its line in the quick help. A new command is one row of KeyTable
// (key_table.cpp); the dispatch, the undo history and the help all read it.
#pragma once

#include <span>

#include "help/help_screen.h"
#include "shared/types.h"

// How undo and redo see a key's command. The history learns which pages a
// command touched as it runs (pages/history.h), so a step needs no scope.
enum class UndoScope {
    Step,      // a step of the history is opened around it
    NotAStep,  // undo and redo themselves: no step is opened around them
};

// A run of key codes, first to last; F1-F10 is one.
struct KeyRun {
    KeyCode First;
    KeyCode Last;
};

// One row of the key table. A single key's action takes no argument; the
// action of a run of keys is given the key pressed.
struct KeyCommand {
    constexpr KeyCommand(KeyCode key, HelpLine help, UndoScope scope, void (*action)())
        : Keys{key, key}, Help(help), Scope(scope), Action(action) {}
    constexpr KeyCommand(KeyRun keys, HelpLine help, UndoScope scope, void (*action)(KeyCode))
        : Keys(keys), Help(help), Scope(scope), ActionOfKey(action) {}

    bool Covers(KeyCode key) const { return key >= Keys.First && key <= Keys.Last; }
    // Runs the row's action for the key (nothing for a row without one).
    void Run(KeyCode key) const;

    KeyRun Keys;
    HelpLine Help;  // its line in the quick help; HelpGroup::None for a key not listed
    UndoScope Scope;
    void (*Action)() = nullptr;
    void (*ActionOfKey)(KeyCode) = nullptr;
};

// The help line of a row: under "Commands:", among the movement and page
// keys at the foot of the help, or not listed.
constexpr HelpLine ListedCommand(const char* keyName, const char* text) {
    return {HelpGroup::Commands, keyName, text};
}
constexpr HelpLine ListedKey(const char* keyName, const char* text) { return {HelpGroup::Keys, keyName, text}; }
constexpr HelpLine kNotListed{};

// Every row; the quick help lists each group's rows in the table's order.
std::span<const KeyCommand> KeyTable();

// The row of a key, or nullptr for a key the main loop ignores.
const KeyCommand* CommandOfKey(KeyCode key);
