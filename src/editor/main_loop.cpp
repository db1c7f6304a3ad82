#include "editor/main_loop.h"

#include "core/cursor.h"
#include "core/drawing_file.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "editor/key_table.h"
#include "files/file_command.h"
#include "pages/history.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "recovery/recovery_keeper.h"
#include "recovery/recovery_start.h"
#include "platform/terminal_notice.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

void ShowTitle() {
    Editor.ClearColor = Palette::TitleName;
    ClearScreen();
    HideCursor();
    PutText(0, 32, Palette::TitleName, "Tessela");
    PutText(5, 29, Palette::TitleRelease, "Release " TESSELA_VERSION);
    // The way in and the way out, for a first run.
    PutText(12, 28, Palette::Key, "ALT-H");
    PutText(12, 33, Palette::Text, " Help");
    PutText(12, 41, Palette::Key, "ALT-X");
    PutText(12, 46, Palette::Text, " Exit");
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

void DispatchKey(KeyCode key) {
    const KeyCommand* command = CommandOfKey(key);
    // A key without a row does nothing, but is a step like any other: what a
    // command cut short left unrecorded goes into it.
    const UndoScope scope = command != nullptr ? command->Scope : UndoScope::Step;
    if (scope == UndoScope::NotAStep) {
        command->Run(key);
        return;
    }
    // Every other key is one step of the history if it changed the drawing;
    // the history compares only what the command touched.
    HistoryStep step;
    if (command != nullptr) command->Run(key);
    step.Close();
}

namespace {

// What the terminal layer has to tell the user (a terminal that cannot show
// every character, ALT that arrives as accented letters), each once, until a
// key; the key is not taken as a command.
void ShowTerminalNotices() {
    for (std::string notice = platform::TakeTerminalNotice(); !notice.empty();
         notice = platform::TakeTerminalNotice())
        ShowMessage(Palette::Error, notice.c_str(), true, false);
}

}  // namespace

void MainLoop(int argumentCount, char** arguments) {
    StartDirectory = platform::GetWorkingDirectory();
    Editor.CurrentDirectory = StartDirectory;
    Editor.FileName[0] = '\0';
    InitEditor();
    Editor.CharacterSet = 0;
    // Exactly one argument names a file to load; none or several load
    // nothing. A recovery file left for it is offered first.
    const std::string commandLineFile = argumentCount == 2 ? arguments[1] : "";
    ConfirmedExitHook = recovery::RemoveKeptFile;
    const bool recovered = recovery::OfferRecovery(commandLineFile);
    if (!recovered) {
        if (!commandLineFile.empty()) FileCommand(false, commandLineFile);
        StartHistory();  // the drawing loaded at start is where undo stops
        recovery::DrawingReady();
    }
    DrawingFile.MatchedThisKey = false;  // the start-up load is no key's
    ShowDrawingTitle();
    DrawStatusLine();
    ShowTerminalNotices();
    for (;;) {
        recovery::StartKeyRead();
        const KeyCode key = ReadKey();
        recovery::EndKeyRead();
        const size_t changes = HistoryChanges();
        DispatchKey(key);
        ShowTerminalNotices();
        ShowPosition();
        EndDrawingKey(HistoryChanges() != changes);
        ShowDrawingTitle();
        recovery::EndKey();
    }
}
