// The commands that reach the system, in a real terminal: a change of
// directory, one command line, the shell, and the confirmed exit.
#include <sys/stat.h>

#include "e2e_fixture.h"

namespace e2e {
namespace {

// ALT-O: a directory that is not there is answered on row 24; a directory
// that is becomes current, and the picker then lists its files under the
// directory as typed.
TEST_P(EndToEnd, ChangeDirectory) {
    ASSERT_EQ(mkdir(WorkFile("sub").c_str(), 0755), 0);
    ASSERT_TRUE(WriteWholeFile(WorkFile("sub/inner.bbs"), "@0E@inside\r\n"));
    ASSERT_TRUE(WriteWholeFile(WorkFile("outer.bbs"), "@0E@outside\r\n"));
    ASSERT_TRUE(StartPastTitle());
    Press("x", Keys.Alt('o'));
    ASSERT_TRUE(ShowsText(23, 0, "Enter New Drive/Directory Specification"));
    Press("nowhere", Keys.Enter);
    ASSERT_TRUE(Shows("chdir_not_found"));
    Press(" ", Keys.Alt('o'));
    ASSERT_TRUE(ShowsText(23, 0, "Enter New Drive/Directory Specification"));
    Press("sub  ");  // trailing blanks are dropped
    ASSERT_TRUE(Shows("chdir_prompt"));
    Press(Keys.Enter, Keys.Alt('l'));
    ASSERT_TRUE(ShowsText(23, 0, "The Drawing Has Unsaved Changes"));
    Press(" ");
    ASSERT_TRUE(Shows("chdir_picker"));
    Press(Keys.Enter);
    ASSERT_TRUE(ShowsText(0, 0, "inside"));
}

// ALT-T: the command runs in the editor's directory; afterwards the drawing,
// the cursor and the status line are back.
TEST_P(EndToEnd, RunCommand) {
    ASSERT_TRUE(StartPastTitle());
    Press("drawing", Keys.Alt('t'));
    ASSERT_TRUE(Shows("command_question"));
    Press(Keys.Enter);
    ASSERT_TRUE(ShowsText(23, 0, "Enter DOS Command Below"));
    Press("echo ran > out.txt", Keys.Enter);
    ASSERT_TRUE(FileHolds("out.txt", "ran\n"));
    ASSERT_TRUE(Shows("command_done"));
}

// ALT-Z: the shell on a cleared screen under its message; "exit" brings the
// drawing back with the cursor where it was.
TEST_P(EndToEnd, Shell) {
    ASSERT_TRUE(StartPastTitle());
    Press("drawing", Keys.Alt('z'));
    ASSERT_TRUE(Shows("shell"));
    Press("echo from the shell", Keys.Enter);
    ASSERT_TRUE(ShowsText(2, 0, "from the shell"));
    Press("exit", Keys.Enter);
    ASSERT_TRUE(Shows("shell_returned"));
}

// ALT-Z: the shell has the terminal as it was before the program (the main
// screen, canonical mode), and Ctrl-C there is the shell's; "exit" gives the
// editor its alternate screen and raw mode back, and it takes keys again.
TEST_P(EndToEnd, ShellHasTheTerminalAsItWas) {
    ASSERT_TRUE(StartPastTitle());
    const int program = Tmux.ProgramPid();
    ASSERT_GT(program, 0);
    EXPECT_FALSE(Tmux.TerminalCanonical());
    Press("abc", Keys.Alt('z'));
    ASSERT_TRUE(Eventually("the shell runs", [&] { return TmuxSession::HasChildren(program); }));
    ASSERT_TRUE(ShowsText(0, 0, "Type \"exit\" to Return to Tessela"));
    ASSERT_TRUE(Eventually("the shell's canonical mode", [&] { return Tmux.TerminalCanonical(); }));
    EXPECT_FALSE(Tmux.State().AlternateScreen);
    ASSERT_TRUE(ShowsText(1, 0, "shell> "));
    Press("\x03");  // the shell's Ctrl-C: a fresh prompt on row 2
    ASSERT_TRUE(ShowsText(2, 0, "shell> "));
    Press("echo still here", Keys.Enter);
    ASSERT_TRUE(ShowsText(3, 0, "still here"));
    EXPECT_FALSE(Tmux.State().Dead);
    Press("exit", Keys.Enter);
    ASSERT_TRUE(ShowsText(0, 0, "abc"));
    EXPECT_TRUE(Tmux.State().AlternateScreen);
    EXPECT_FALSE(Tmux.TerminalCanonical());
    Press("d");
    ASSERT_TRUE(ShowsText(0, 0, "abcd"));
    ASSERT_TRUE(ShowsText(24, 0, "(01,05) "));
}

// ALT-T: Ctrl-C stops the command, not the editor, which keeps its raw mode
// while the command runs and takes keys again afterwards.
TEST_P(EndToEnd, CtrlCStopsTheCommandNotTheEditor) {
    ASSERT_TRUE(StartPastTitle());
    const int program = Tmux.ProgramPid();
    ASSERT_GT(program, 0);
    Press("abc", Keys.Alt('t'));
    ASSERT_TRUE(ShowsText(24, 0, "Save and Restore Current Screen (Y or N) Y"));
    Press(Keys.Enter);
    ASSERT_TRUE(ShowsText(23, 0, "Enter DOS Command Below"));
    Press("sleep 100", Keys.Enter);
    ASSERT_TRUE(Eventually("the command runs", [&] { return TmuxSession::HasChildren(program); }));
    EXPECT_FALSE(Tmux.TerminalCanonical());
    Press("\x03");
    ASSERT_TRUE(Eventually("the command has stopped", [&] { return !TmuxSession::HasChildren(program); }));
    ASSERT_TRUE(ShowsText(0, 0, "abc"));
    EXPECT_FALSE(Tmux.State().Dead);
    Press("d");
    ASSERT_TRUE(ShowsText(0, 0, "abcd"));
    ASSERT_TRUE(ShowsText(24, 0, "(01,05) "));
}

// ALT-X: n keeps the editor as it was; y ends it with exit status 0, the
// terminal in the mode it was in before the program started, and the main
// screen back with its cursor.
TEST_P(EndToEnd, Exit) {
    ASSERT_TRUE(StartPastTitle());
    Press("drawing", Keys.Alt('x'));
    ASSERT_TRUE(Shows("exit_question"));
    Press("n", Keys.Enter);
    ASSERT_TRUE(Shows("exit_declined"));
    Press(Keys.Alt('x'));
    ASSERT_TRUE(ShowsText(23, 0, "Exit Tessela (Y or N)? "));
    Press("y", Keys.Enter);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(ReadWholeFile(Tmux.ExitStatusFile()), "0\n");
    const std::string before = ReadWholeFile(Tmux.TtyBeforeFile());
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(ReadWholeFile(Tmux.TtyAfterFile()), before) << "the terminal's modes (stty -g) changed";
    EXPECT_FALSE(Tmux.State().AlternateScreen);
    ASSERT_TRUE(Shows("exit_main_screen"));
}

}  // namespace
}  // namespace e2e
