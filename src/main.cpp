#include "core/main_loop.h"
#include "platform/terminal/terminal.h"

int main(int argumentCount, char** arguments) {
    platform::StartTerminal();
    MainLoop(argumentCount, arguments);
}
