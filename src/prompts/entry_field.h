// The one-line text entry field with which every name, directory, command
// and answer is typed. It keeps its text and shows it on the cursor row.
#pragma once

#include <functional>
#include <string>

#include "core/editor_state.h"  // KeyCode
#include "platform/terminal_notice.h"

// The field at the editing cursor, maxLength cells wide. The text is UTF-8:
// it shows as its code page 437 glyphs and comes back byte for byte where it
// was not edited; typed PC characters beyond ASCII come back as their UTF-8.
// Enter gives the text the field shows, or keeps the old one when the field
// is empty; Esc keeps the old one. Returns true for Enter. A firstKey other
// than 0 acts as the first key typed into the field.
// otherKey, when given, is offered each key the field has no use for (F2 at
// the save prompt).
bool EditField(int maxLength, std::string& text, KeyCode firstKey = 0,
               const std::function<void(KeyCode)>& otherKey = {});

// The same for a text that may be longer than the row: the field takes the
// rest of the row and scrolls, holding up to maxLength characters.
bool EditLongField(int maxLength, std::string& text, KeyCode firstKey = 0,
                   const std::function<void(KeyCode)>& otherKey = {});
// The longest name a long field takes: what the system allows of a path.
constexpr int kLongestNameLength = 4095;

// While one of these lives, keys are read as text: characters with bit 7 set
// are characters even where ALT sends them so (--meta 8bit). The field holds
// one while it reads, and so does a prompt whose first key may start a text.
class TextEntryKeys {
public:
    TextEntryKeys() : before_(platform::InTextEntry()) { platform::SetTextEntry(true); }
    ~TextEntryKeys() { platform::SetTextEntry(before_); }
    TextEntryKeys(const TextEntryKeys&) = delete;
    TextEntryKeys& operator=(const TextEntryKeys&) = delete;

private:
    const bool before_;
};

// Whether a key types a character into a field: printable ASCII, the PC
// characters beyond it that the terminal sends, and the glyphs of the
// control codes (see TypedCharacter).
bool IsFieldCharacter(KeyCode key);

// A typed text without the blanks at its end.
std::string WithoutTrailingBlanks(std::string text);
