#pragma once

#include "core/editor_state.h"

// The page list from Editor.FirstPage. Each operation expects the current
// page's image to hold the current picture and ends by showing the page that
// is then current.
void AddPage();
void DeletePage();
void NextPage();
void PreviousPage();
// All 2000 cells become spaces in ClearColor.
void BlankPage(ScreenImage& image);
// Reduces the list to page 1.
void ResetPages();
// ALT-E: the page menu.
void PageCommands();
