// The command's screen kept by libvterm, a full terminal emulator.
#include <vterm.h>

#include <cstdio>
#include <string>

#include "platform/command_screen.h"
#include "platform/memory.h"
#include "platform/renderer.h"

namespace platform {

// The drawing's cells go in as characters of Unicode's private use area,
// U+E000 plus the code, so that each comes back as exactly the code it was;
// the command's own characters are told apart from them by their values.
constexpr char32_t kDrawingBase = 0xE000;

struct CommandScreen::State {
    VTerm* Terminal = nullptr;
    VTermScreen* Screen = nullptr;
    ReplyFunction Reply = nullptr;
    void* ReplyTarget = nullptr;
    bool CursorVisible = true;
};

namespace {

void SendReply(const char* bytes, size_t length, void* user) {
    auto* state = static_cast<CommandScreen::State*>(user);
    state->Reply(bytes, length, state->ReplyTarget);
}

int TakeProperty(VTermProp property, VTermValue* value, void* user) {
    auto* state = static_cast<CommandScreen::State*>(user);
    if (property == VTERM_PROP_CURSORVISIBLE) state->CursorVisible = value->boolean != 0;
    return 1;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The PC attribute as a terminal colour setting: foreground and background
// by number (PC order turned to terminal order), blink as blink.
std::string PenFor(int attribute) {
    char text[48];
    const int foreground = AnsiColor(attribute & 0x0F);  // the bit swap is its own inverse
    const int background = AnsiColor((attribute >> 4) & 0x07);
    std::snprintf(text, sizeof text, "\x1b[0;38;5;%d;48;5;%d%sm", foreground, background,
                  (attribute & 0x80) != 0 ? ";5" : "");
    return text;
}

int PcColorOf(const VTermScreen* screen, VTermColor color, bool foreground) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&color) && foreground) return 7;
    if (VTERM_COLOR_IS_DEFAULT_BG(&color) && !foreground) return 0;
    if (VTERM_COLOR_IS_INDEXED(&color) && color.indexed.idx < 16) return AnsiColor(color.indexed.idx);
    vterm_screen_convert_color_to_rgb(screen, &color);
    return NearestPcColor(color.rgb.red, color.rgb.green, color.rgb.blue);
}

}  // namespace

CommandScreen::CommandScreen(const ScreenImage& start, int row, int column, ReplyFunction reply, void* replyTarget)
    : state(Allocate<State>()) {
    if (state == nullptr) return;
    state->Reply = reply;
    state->ReplyTarget = replyTarget;
    state->Terminal = vterm_new(kScreenRows, kScreenColumns);
    if (state->Terminal == nullptr) {
        Release(state);
        state = nullptr;
        return;
    }
    vterm_set_utf8(state->Terminal, 1);
    vterm_output_set_callback(state->Terminal, SendReply, state);
    state->Screen = vterm_obtain_screen(state->Terminal);
    static const VTermScreenCallbacks callbacks = {
        .damage = nullptr, .moverect = nullptr, .movecursor = nullptr, .settermprop = TakeProperty,
        .bell = nullptr, .resize = nullptr, .sb_pushline = nullptr, .sb_popline = nullptr,
    };
    vterm_screen_set_callbacks(state->Screen, &callbacks, state);
    vterm_screen_reset(state->Screen, 1);

    // Paint the image onto the emulator's screen, then put its pen back to
    // the terminal's defaults and its cursor where asked.
    std::string paint;
    int pen = -1;
    for (int r = 0; r < kScreenRows; ++r) {
        paint += "\x1b[" + std::to_string(r + 1) + ";1H";
        for (int c = 0; c < kScreenColumns; ++c) {
            const Cell cell = start.Cells[r][c];
            if (cell.Attribute != pen) {
                pen = cell.Attribute;
                paint += PenFor(pen);
            }
            AppendUtf8(paint, kDrawingBase + cell.Character);
        }
    }
    paint += "\x1b[0m\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    Feed(paint.data(), paint.size());
}

CommandScreen::~CommandScreen() {
    if (state == nullptr) return;
    vterm_free(state->Terminal);
    Release(state);
}

bool CommandScreen::Ready() const { return state != nullptr; }

void CommandScreen::Feed(const char* bytes, size_t length) {
    vterm_input_write(state->Terminal, bytes, length);
    vterm_screen_flush_damage(state->Screen);
}

void CommandScreen::CopyTo(ScreenImage& image) const {
    for (int r = 0; r < kScreenRows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(state->Screen, VTermPos{r, c}, &cell);
            const char32_t character = cell.chars[0];
            uint8_t code = ' ';
            if (character >= kDrawingBase && character < kDrawingBase + 256) {
                code = static_cast<uint8_t>(character - kDrawingBase);
            } else if (character != 0 && character != static_cast<char32_t>(-1)) {
                // A double-width character has no PC form; its second half
                // stays blank.
                code = cell.width > 1 ? '?' : CodeForCharacter(character);
            }
            int foreground = PcColorOf(state->Screen, cell.fg, true);
            int background = PcColorOf(state->Screen, cell.bg, false);
            if (cell.attrs.bold && foreground < 8) foreground += 8;
            if (cell.attrs.reverse) {
                const int swap = foreground;
                foreground = background;
                background = swap;
            }
            // The PC has eight background colours; bit 7 is blink.
            const int attribute = foreground | ((background & 7) << 4) | (cell.attrs.blink ? 0x80 : 0);
            image.Cells[r][c] = Cell{code, static_cast<uint8_t>(attribute)};
        }
    }
}

void CommandScreen::Cursor(int& row, int& column, bool& visible) const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(state->Terminal), &position);
    row = position.row < 0 ? 0 : (position.row >= kScreenRows ? kScreenRows - 1 : position.row);
    column = position.col < 0 ? 0 : (position.col >= kScreenColumns ? kScreenColumns - 1 : position.col);
    visible = state->CursorVisible;
}

}  // namespace platform
