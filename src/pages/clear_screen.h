#pragma once

// ALT-C: asks whether to clear every page or the current one.
void ClearScreenCommand();
