#pragma once

// ALT-L (false) loads a screen file, ALT-K (true) deletes a file; the name
// comes from the command line at start-up, else from the file picker.
void FileCommand(bool deleteMode);
