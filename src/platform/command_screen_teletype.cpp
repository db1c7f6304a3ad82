// The command's screen without a terminal emulator library: a careful
// teletype. It prints characters (UTF-8), obeys CR, LF, BS, TAB and BEL,
// scrolls at the bottom, takes the colours of SGR sequences and drops every
// other escape sequence whole.
#ifndef TESSELA_HAVE_VTERM

#include <cstring>
#include <vector>

#include "platform/command_screen.h"
#include "platform/display.h"
#include "platform/memory.h"

namespace platform {

struct CommandScreen::State {
    ScreenImage Image;
    int Row = 0, Column = 0;
    bool PendingWrap = false;  // the last column was written; the next character wraps
    int Attribute = 7;
    bool Bold = false;
    bool Reverse = false;
    // Escape sequences: where in one the bytes are.
    enum class Mode { Text, Escape, Csi, String, StringEscape } Within = Mode::Text;
    std::vector<int> Parameters;
    // UTF-8: the character being put together and the bytes it still needs.
    char32_t Pending = 0;
    int Needed = 0;
};

namespace {

using State = CommandScreen::State;

void NewLine(State& s) {
    s.PendingWrap = false;
    if (s.Row < kScreenRows - 1) {
        ++s.Row;
        return;
    }
    std::memmove(&s.Image.Cells[0], &s.Image.Cells[1], sizeof(Cell) * kScreenColumns * (kScreenRows - 1));
    for (Cell& cell : s.Image.Cells[kScreenRows - 1]) cell = Cell{' ', 7};
}

void PrintCell(State& s, uint8_t code) {
    if (s.PendingWrap) {
        s.Column = 0;
        NewLine(s);
    }
    int foreground = (s.Attribute & 0x0F) | (s.Bold ? 8 : 0);
    int background = (s.Attribute >> 4) & 7;
    if (s.Reverse) {
        const int swap = foreground;
        foreground = background;
        background = swap & 7;
    }
    s.Image.Cells[s.Row][s.Column] =
        Cell{code, static_cast<uint8_t>((s.Attribute & 0x80) | (background << 4) | foreground)};
    if (s.Column < kScreenColumns - 1)
        ++s.Column;
    else
        s.PendingWrap = true;
}

void Print(State& s, char32_t character) {
    // A double-width character has no PC form: "?" and a blank.
    if (IsDoubleWidth(character)) {
        PrintCell(s, '?');
        PrintCell(s, ' ');
        return;
    }
    PrintCell(s, CodeForCharacter(character));
}

void SelectGraphics(State& s) {
    if (s.Parameters.empty()) s.Parameters.push_back(0);
    for (size_t i = 0; i < s.Parameters.size(); ++i) {
        const int p = s.Parameters[i];
        if (p == 0) {
            s.Attribute = 7;
            s.Bold = false;
            s.Reverse = false;
        } else if (p == 7) {
            s.Reverse = true;
        } else if (p == 27) {
            s.Reverse = false;
        } else if (p == 1) {
            s.Bold = true;
        } else if (p == 22) {
            s.Bold = false;
        } else if (p == 5) {
            s.Attribute |= 0x80;
        } else if (p == 25) {
            s.Attribute &= 0x7F;
        } else if (p >= 30 && p <= 37) {
            s.Attribute = (s.Attribute & 0xF0) | PcFromAnsi(p - 30);
        } else if (p == 39) {
            s.Attribute = (s.Attribute & 0xF0) | 7;
        } else if (p >= 90 && p <= 97) {
            s.Attribute = (s.Attribute & 0xF0) | PcFromAnsi(p - 90 + 8);
        } else if (p >= 40 && p <= 47) {
            s.Attribute = (s.Attribute & 0x8F) | (PcFromAnsi(p - 40) << 4);
        } else if (p == 49) {
            s.Attribute &= 0x8F;
        } else if (p >= 100 && p <= 107) {
            s.Attribute = (s.Attribute & 0x8F) | ((PcFromAnsi(p - 100) & 7) << 4);
        } else if ((p == 38 || p == 48) && i + 2 < s.Parameters.size() && s.Parameters[i + 1] == 5) {
            const int colour = PcColourFromIndex(s.Parameters[i + 2]);
            if (p == 38)
                s.Attribute = (s.Attribute & 0xF0) | colour;
            else
                s.Attribute = (s.Attribute & 0x8F) | ((colour & 7) << 4);
            i += 2;
        } else if ((p == 38 || p == 48) && i + 4 < s.Parameters.size() && s.Parameters[i + 1] == 2) {
            const int colour = NearestPcColour(s.Parameters[i + 2], s.Parameters[i + 3], s.Parameters[i + 4]);
            if (p == 38)
                s.Attribute = (s.Attribute & 0xF0) | colour;
            else
                s.Attribute = (s.Attribute & 0x8F) | ((colour & 7) << 4);
            i += 4;
        }
    }
}

void Control(State& s, unsigned char byte) {
    switch (byte) {
        case '\r': s.Column = 0; s.PendingWrap = false; break;
        case '\n': case '\v': case '\f': NewLine(s); break;
        case '\b':
            if (s.Column > 0 && !s.PendingWrap) --s.Column;
            s.PendingWrap = false;
            break;
        case '\t':
            s.Column = s.Column / 8 * 8 + 8;
            if (s.Column > kScreenColumns - 1) s.Column = kScreenColumns - 1;
            break;
        case '\a': RingBell(); break;
        case 0x1B: s.Within = State::Mode::Escape; break;
        default: break;  // every other control code does nothing
    }
}

void Take(State& s, unsigned char byte) {
    switch (s.Within) {
        case State::Mode::Escape:
            if (byte == '[') {
                s.Within = State::Mode::Csi;
                s.Parameters.assign(1, 0);
            } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
                s.Within = State::Mode::String;  // OSC, DCS and the like run to BEL or ESC backslash
            } else if (byte >= 0x20 && byte <= 0x2F) {
                // an intermediate byte: the sequence goes on to its final byte
            } else {
                s.Within = State::Mode::Text;
            }
            return;
        case State::Mode::Csi:
            if (byte >= '0' && byte <= '9') {
                s.Parameters.back() = s.Parameters.back() * 10 + (byte - '0');
                if (s.Parameters.back() > 100000) s.Parameters.back() = 100000;
            } else if (byte == ';' || byte == ':') {
                s.Parameters.push_back(0);
            } else if (byte >= 0x40 && byte <= 0x7E) {
                if (byte == 'm') SelectGraphics(s);
                s.Within = State::Mode::Text;
            }
            return;  // private markers and intermediates are skipped
        case State::Mode::String:
            if (byte == 0x07) s.Within = State::Mode::Text;
            if (byte == 0x1B) s.Within = State::Mode::StringEscape;
            return;
        case State::Mode::StringEscape:
            s.Within = byte == '\\' ? State::Mode::Text : State::Mode::String;
            return;
        case State::Mode::Text:
            break;
    }
    if (s.Needed > 0) {
        if ((byte & 0xC0) == 0x80) {
            s.Pending = (s.Pending << 6) | (byte & 0x3F);
            if (--s.Needed == 0) Print(s, s.Pending);
            return;
        }
        s.Needed = 0;
        Print(s, '?');  // a sequence cut short
    }
    if (byte < 0x20 || byte == 0x7F) {
        Control(s, byte);
    } else if (byte < 0x80) {
        Print(s, byte);
    } else if ((byte & 0xE0) == 0xC0) {
        s.Pending = byte & 0x1F;
        s.Needed = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        s.Pending = byte & 0x0F;
        s.Needed = 2;
    } else if ((byte & 0xF8) == 0xF0) {
        s.Pending = byte & 0x07;
        s.Needed = 3;
    } else {
        Print(s, '?');
    }
}

}  // namespace

CommandScreen::CommandScreen(const ScreenImage& start, int row, int column, ReplyFunction, void*)
    : state(Allocate<State>()) {
    if (state == nullptr) return;
    state->Image = start;
    state->Row = row;
    state->Column = column;
}

CommandScreen::~CommandScreen() { Release(state); }

bool CommandScreen::Ready() const { return state != nullptr; }

void CommandScreen::Feed(const char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) Take(*state, static_cast<unsigned char>(bytes[i]));
}

void CommandScreen::CopyTo(ScreenImage& image) const { image = state->Image; }

void CommandScreen::Cursor(int& row, int& column, bool& visible) const {
    row = state->Row;
    column = state->Column;
    visible = true;
}

}  // namespace platform

#endif  // !TESSELA_HAVE_VTERM
