#include "recovery/recovery_state.h"

#include <cerrno>
#include <cstring>

#include "core/drawing_file.h"
#include "core/editor_state.h"
#include "files/ansi_file.h"
#include "pages/drawing_copy.h"
#include "pages/page_list.h"
#include "platform/process.h"
#include "screen/video.h"

namespace recovery {

namespace {

// The working directory, asked of the system only when the directory the
// picker shows has changed (ALT-O) since it was last asked: not at every key.
const std::string& WorkingDirectory() {
    static std::string shownWhenAsked = "\x01";  // no directory text: asked the first time
    static std::string directory;
    if (Editor.CurrentDirectory != shownWhenAsked) {
        directory = platform::GetWorkingDirectory();
        shownWhenAsked = Editor.CurrentDirectory;
    }
    return directory;
}

}  // namespace

SessionRecord SessionNow() {
    SessionRecord session;
    FillSession(session);
    return session;
}

void FillSession(SessionRecord& session) {
    session.ChangedAt = 0;
    session.Page = static_cast<size_t>(Editor.PageNumber - 1);
    session.Row = Editor.CursorRow;
    session.Column = Editor.CursorColumn;
    session.PageCount = static_cast<size_t>(Editor.PageCount);
    session.TextColor = Editor.TextColor & 0xFF;
    session.ClearColor = Editor.ClearColor & 0xFF;
    session.InsertMode = Editor.InsertMode != 0;
    session.CharacterSet = Editor.CharacterSet;
    session.BrightBackgrounds = BrightBackgroundsShown();
    session.Unsaved = DrawingFile.Unsaved;
    session.AnsiUtf8 = AnsiSaveTarget.Utf8;
    session.AnsiCrLf = AnsiSaveTarget.LineEnds == AnsiLineEnds::CrLf;
    session.Disk = Editor.FileOnDisk;
    session.FileName = Editor.FileName;
    session.Directory = WorkingDirectory();
    session.Sauce = Editor.FileSauce;
}

void WriteSnapshot(StepWriter& out, const SessionRecord& session) {
    WriteSession(out, session);
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next)
        out.Cells(LiveCells(page->Buffer), kDrawingCells);
}

int WriteSnapshotInPieces(StepWriter& out, const SessionRecord& session, const std::function<int(StepWriter&)>& piece) {
    const auto handOn = [&]() -> int {
        if (out.Failed()) return ENOMEM;
        const int error = piece(out);
        out.Clear();
        return error;
    };
    WriteSession(out, session);
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) {
        out.Cells(LiveCells(page->Buffer), kDrawingCells);
        if (out.Failed() || out.Size() >= kSnapshotPieceBytes)
            if (const int error = handOn()) return error;
    }
    return out.Size() > 0 || out.Failed() ? handOn() : 0;
}

namespace {

void FillImage(ScreenImage& image, StepReader& cells) {
    cells.Cells(&image.Cells[0][0], kDrawingCells);
    for (Cell& cell : image.Cells[kStatusRow]) cell = Cell{' ', 7};
}

}  // namespace

bool RestoreSnapshot(const uint8_t* payload, size_t size) {
    SessionRecord session;
    size_t used = 0;
    if (!ReadSession(payload, size, session, used)) return false;
    StepReader cells(payload + used, size - used);
    ResetPages();
    FillImage(*Editor.FirstPage.Buffer, cells);
    ScreenPage* last = &Editor.FirstPage;
    for (size_t k = 1; k < session.PageCount; ++k) {
        last = AppendPage(last);
        if (last == nullptr) {
            ResetPages();
            return false;
        }
        FillImage(*last->Buffer, cells);
    }
    // Every image holds its page now: the display is not saved into one.
    Editor.CurrentPage = &Editor.FirstPage;
    Editor.PageNumber = 1;
    RestoreScreen(*Editor.FirstPage.Buffer);
    ApplySession(session);
    return true;
}

void ApplySession(const SessionRecord& session) {
    ScreenPage* page = &Editor.FirstPage;
    int number = 1;
    while (static_cast<size_t>(number - 1) < session.Page && page->Next != nullptr) {
        page = page->Next;
        ++number;
    }
    if (page != Editor.CurrentPage) {
        SaveScreen(*Editor.CurrentPage->Buffer);
        Editor.CurrentPage = page;
        RestoreScreen(*page->Buffer);
    }
    Editor.PageNumber = number;
    Editor.CursorRow = session.Row;
    Editor.CursorColumn = session.Column;
    Editor.TextColor = session.TextColor;
    Editor.ClearColor = session.ClearColor;
    Editor.InsertMode = session.InsertMode ? -1 : 0;
    Editor.CursorStartLine = session.InsertMode ? 0 : 6;
    Editor.CursorEndLine = 7;
    Editor.CharacterSet = session.CharacterSet;
    SetBrightBackgrounds(session.BrightBackgrounds);
    std::memcpy(Editor.FileName, session.FileName.c_str(), session.FileName.size() + 1);
    Editor.FileSauce = session.Sauce;
    DrawingFile.Unsaved = session.Unsaved;
    AnsiSaveTarget = AnsiTarget{session.AnsiCrLf ? AnsiLineEnds::CrLf : AnsiLineEnds::Wrap, session.AnsiUtf8};
    Editor.FileOnDisk = session.Disk;
}

}  // namespace recovery
