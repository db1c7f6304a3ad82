// The converter's messages reach a terminal: file names and format names in
// them are the user's bytes, which must not act there as escape sequences.
#pragma once

#include <string>
#include <string_view>

// The text with every byte that a terminal could take as a control written
// as \xHH: the C0 controls (ESC, BEL, CR among them), DEL, the C1 controls in
// their UTF-8 form (U+0080 to U+009F) and every byte that is not part of a
// valid UTF-8 character (a lone 0x9B is CSI to some terminals). A backslash
// becomes \\, so that the quoted text reads back one way. Other UTF-8
// characters stay as they are.
std::string QuoteControlBytes(std::string_view text);

// Writes "tessela-convert: MESSAGE" and a line end to standard error, the
// message quoted. Every message of the converter goes through here.
void ReportMessage(std::string_view message);
