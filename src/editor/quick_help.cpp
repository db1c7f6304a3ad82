#include "editor/quick_help.h"

#include <vector>

#include "editor/key_table.h"
#include "help/help_screen.h"

void QuickHelp() {
    std::vector<HelpLine> lines;
    for (const KeyCommand& command : KeyTable()) lines.push_back(command.Help);
    ShowHelpScreen(lines);
}
