#include "core/draw_modes.h"

#include "core/editor_state.h"

DrawModes Drawing;

int CursorPixelRow() { return Editor.CursorRow * 2 + (Drawing.LowerPixel ? 1 : 0); }
