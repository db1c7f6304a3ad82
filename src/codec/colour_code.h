// The four-byte colour codes of screen files. WildCat! writes "@1E@" (the
// attribute in two hexadecimal digits between two @); PCBoard and the systems
// that read its files write "@X1E". The editor's own files are WildCat files;
// the converter reads and writes both.
#pragma once

enum class ColorCodeStyle {
    WildCat,  // @hh@
    PCBoard,  // @Xhh
};
