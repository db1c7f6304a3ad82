#include "files/load_outcome.h"

#include <string>

#include "pages/page_list.h"
#include "prompts/message_line.h"
#include "screen/palette.h"

void ReportLoadOutcome(LoadOutcome outcome, size_t unmapped) {
    switch (outcome) {
        case LoadOutcome::Whole: return;
        case LoadOutcome::NotLoaded:
        case LoadOutcome::Part: ReportNoPageMemory(); return;
        case LoadOutcome::TooManyPages: {
            // Not a matter of memory: a drawing has at most kMaxPages pages.
            const std::string text = "Pages Beyond " + std::to_string(kMaxPages) + " Were Not Loaded";
            ShowMessage(Palette::Error, text.c_str(), true, true);
            return;
        }
        case LoadOutcome::Cut: ShowMessage(Palette::Error, "Lines Wider Than 80 Columns Were Cut", true, true); return;
        case LoadOutcome::Unmapped: {
            const std::string text = std::to_string(unmapped) + (unmapped == 1 ? " Character" : " Characters") +
                                     " Without A PC Form Shown As ?";
            ShowMessage(Palette::Error, text.c_str(), true, true);
            return;
        }
    }
}
