#pragma once

// ALT-H: the quick help screen until any key.
void QuickHelp();
