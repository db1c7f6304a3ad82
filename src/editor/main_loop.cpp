#include "editor/main_loop.h"

#include "block/block_command.h"
#include "colour/bright_backgrounds.h"
#include "colour/colour_dialog.h"
#include "core/cursor.h"
#include "core/drawing_file.h"
#include "editor/mouse_command.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "dos/dos_commands.h"
#include "files/file_command.h"
#include "files/save_command.h"
#include "help/quick_help.h"
#include "macros/macro_command.h"
#include "pages/clear_screen.h"
#include "pages/history.h"
#include "pages/page_list.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "recovery/recovery_keeper.h"
#include "recovery/recovery_start.h"
#include "screen/palette.h"
#include "screen/video.h"

void ShowTitle() {
    Editor.ClearColor = Palette::TitleName;
    ClearScreen();
    HideCursor();
    PutText(0, 32, Palette::TitleName, "Tessela");
    PutText(5, 29, Palette::TitleRelease, "Release " TESSELA_VERSION);
    PutText(24, 23, 143, "Press Any Key to Continue");
    ReadAnyKey();
    SetCursorShape(6, 7);
}

void InitEditor() {
    ShowTitle();
    Editor.TextColor = 15;
    Editor.ClearColor = 7;
    Editor.CurrentPage = &Editor.FirstPage;
    Editor.FirstPage.Next = nullptr;
    Editor.FirstPage.Prev = nullptr;
    Editor.PageNumber = 1;
    Editor.PageCount = 1;
    Editor.CursorRow = 0;
    Editor.CursorColumn = 0;
    Editor.DisplayPage = 0;
    DetectDisplay();
    ClearScreen();
    Editor.FirstPage.Buffer = platform::Allocate<ScreenImage>();
    if (Editor.FirstPage.Buffer == nullptr) {
        platform::WriteStandardOutput("Unable to allocate initial screen buffer\n");
        platform::ExitProcess(1);
    }
    SaveScreen(*Editor.FirstPage.Buffer);
    Editor.InsertMode = 0;
    Editor.CursorStartLine = 6;
    Editor.CursorEndLine = 7;
}

namespace {

void Backspace() {
    if (Editor.CursorColumn == 0) return;  // no move to the row above
    Editor.CursorColumn -= 1;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    DeleteChar(79, Editor.ClearColor);
}

void MoveTo(int row, int column) {
    Editor.CursorRow = row;
    Editor.CursorColumn = column;
    SetCursor(row, column);
    ShowPosition();
}

void TakeColorUnderCursor() {
    int character = 0;
    ReadCell(character, Editor.TextColor);  // the blink bit comes along
    ShowColor();
}

void SaveCurrentPage() { SaveScreen(*Editor.CurrentPage->Buffer); }

// The keys whose entries change nothing but the page shown (typing and
// moving); after every other key the whole drawing is compared.
StepScope ScopeOf(KeyCode key) {
    if ((key >= 32 && key <= 126) || (key >= Key::F1 && key <= Key::F10) || (key >= Key::AltF1 && key <= Key::AltF10))
        return StepScope::ShownPage;
    switch (key) {
        case Key::Backspace: case Key::Tab: case Key::ShiftTab: case Key::Enter: case Key::CtrlEnter:
        case Key::Esc: case Key::Home: case Key::End: case Key::PgUp: case Key::PgDn: case Key::Up:
        case Key::Down: case Key::Left: case Key::Right: case Key::Ins: case Key::Del: case Key::CtrlEnd:
        case Key::AltI: case Key::AltY: case Key::AltU:
            return StepScope::ShownPage;
        default:
            return StepScope::WholeDrawing;
    }
}

// The entry of the table for one key.
void RunEntry(KeyCode key) {
    if (key >= 32 && key <= 126) {
        TypeChar(key);
        return;
    }
    if (key >= Key::F1 && key <= Key::F10) {
        TypeChar(CharacterSetTable[Editor.CharacterSet][key - Key::F1]);
        return;
    }
    if (key >= Key::AltF1 && key <= Key::AltF10) {
        Editor.CharacterSet = key - Key::AltF1;
        ShowCharacterSet();
        return;
    }
    switch (key) {
        case Key::Backspace: Backspace(); break;
        case Key::Enter:
        case Key::CtrlEnter:
            Editor.CursorColumn = 0;
            CursorDown();
            ShowPosition();
            break;
        case Key::Home: MoveTo(Editor.CursorRow, 0); break;
        case Key::End: MoveTo(Editor.CursorRow, 79); break;
        case Key::PgUp: MoveTo(0, 0); break;
        case Key::PgDn: MoveTo(23, 79); break;
        case Key::Up: CursorUp(); ShowPosition(); break;
        case Key::Down: CursorDown(); ShowPosition(); break;
        case Key::Left: CursorLeft(); ShowPosition(); break;
        case Key::Right: CursorRight(); ShowPosition(); break;
        case Key::Ins: ToggleInsert(); break;
        case Key::Del: DeleteChar(79, Editor.ClearColor); break;
        case Key::CtrlEnd: ClearToEndOfRow(); break;
        case Key::AltI: InsertRow(); break;
        case Key::AltY: DeleteRow(); break;
        case Key::AltU: TakeColorUnderCursor(); break;
        case Key::AltA: SelectColor(false); DrawStatusLine(); break;
        case Key::AltD: SelectColor(true); break;
        case Key::AltG: ToggleBrightBackgrounds(); break;
        case Key::AltB: BlockCommand(); break;
        case Key::AltP: PasteClipboard(); break;
        case Key::AltC:
            ClearScreenCommand();
            ClearScreen();
            SaveCurrentPage();
            DrawStatusLine();
            break;
        case Key::AltE: PageCommands(); DrawStatusLine(); break;
        case Key::CtrlPgDn: SaveCurrentPage(); NextPage(); DrawStatusLine(); break;
        case Key::CtrlPgUp: SaveCurrentPage(); PreviousPage(); DrawStatusLine(); break;
        case Key::AltW: MacroCommand(); break;
        case Key::AltS: SaveCommand(0, 0, 23, 79); break;
        case Key::AltL: FileCommand(false); DrawStatusLine(); break;
        case Key::AltK: FileCommand(true); break;
        case Key::AltO: ChangeDirectoryCommand(); break;
        case Key::AltT: RunDosCommand(); DrawStatusLine(); break;
        case Key::AltZ: ShellCommand(); break;
        case Key::AltX: ExitCommand(); break;
        case Key::AltH: QuickHelp(); break;
        case Key::Mouse: MouseCommand(); break;
        default: break;  // Tab, Shift-Tab, Esc and every other key: nothing
    }
}

}  // namespace

void DispatchKey(KeyCode key) {
    if (key == Key::CtrlZ) {
        UndoCommand();
        return;
    }
    if (key == Key::CtrlY) {
        RedoCommand();
        return;
    }
    // Every other key is one step of the history if it changed the drawing.
    HistoryStep step(ScopeOf(key));
    RunEntry(key);
    step.Close();
}

void MainLoop(int argumentCount, char** arguments) {
    StartDirectory = platform::GetWorkingDirectory();
    Editor.CurrentDirectory = StartDirectory;
    Editor.FileName[0] = '\0';
    InitEditor();
    Editor.CharacterSet = 0;
    Editor.CommandLineName.clear();
    // Exactly one argument names a file to load; none or several load
    // nothing. A recovery file left for it is offered first.
    const std::string commandLineFile = argumentCount == 2 ? arguments[1] : "";
    ConfirmedExitHook = recovery::RemoveKeptFile;
    const bool recovered = recovery::OfferRecovery(commandLineFile);
    if (!recovered) {
        if (!commandLineFile.empty()) {
            Editor.CommandLineName = commandLineFile;
            FileCommand(false);
            Editor.CommandLineName.clear();
        }
        StartHistory();  // the drawing loaded at start is where undo stops
        recovery::DrawingReady();
    }
    DrawingFile.MatchedThisKey = false;  // the start-up load is no key's
    DrawStatusLine();
    for (;;) {
        recovery::StartKeyRead();
        const KeyCode key = ReadKey();
        recovery::EndKeyRead();
        const size_t changes = HistoryChanges();
        DispatchKey(key);
        ShowPosition();
        EndDrawingKey(HistoryChanges() != changes);
        recovery::EndKey();
    }
}
