#include "core/draw_modes.h"

#include "core/editor_state.h"

DrawModes Tools;

int CursorPixelRow() { return Editor.CursorRow * 2 + (Tools.LowerPixel ? 1 : 0); }
