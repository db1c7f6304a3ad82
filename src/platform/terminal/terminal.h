#pragma once

namespace platform {

// Takes over the terminal (raw mode, the alternate screen) for the editor and
// arranges that it is put back on every way out.
void StartTerminal();

}  // namespace platform
