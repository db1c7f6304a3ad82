#include "prompts/menu_click.h"

int MenuEntryClicked(const MenuBox& box, const MouseEvent& event) {
    if (event.Action != MouseAction::Press || event.Button != 0) return kClickNowhere;
    if (event.Row < box.Top || event.Row > box.Bottom || event.Column < box.Left || event.Column > box.Right)
        return kClickOutside;
    const int entry = event.Row - box.FirstEntryRow;
    // The frame itself is no entry.
    if (entry < 0 || entry >= box.Entries || event.Column == box.Left || event.Column == box.Right) return kClickNowhere;
    return entry;
}
