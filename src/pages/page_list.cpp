#include "pages/page_list.h"

void AddPage() {}       // not built yet
void DeletePage() {}    // not built yet
void NextPage() {}      // not built yet
void PreviousPage() {}  // not built yet
void BlankPage(ScreenImage&) {}  // not built yet
void ResetPages() {}    // not built yet
void PageCommands() {}  // not built yet
