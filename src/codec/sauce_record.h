// The SAUCE record that ANSI art files often end with: 128 bytes after a
// Ctrl-Z, "SAUCE00" and the title, author, group, date, file size, the
// picture's width and height, and flags (bit 0: iCE colours). A comment
// block ("COMNT" and 64-byte lines) may stand before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kSauceSize = 128;
constexpr size_t kSauceCommentLineSize = 64;

struct SauceRecord {
    bool Present = false;
    std::string Record;        // the 128 bytes as read (or as made), kept for writing back
    std::string Comments;      // the comment block before it, "COMNT" included; may be empty
    std::string Title;         // trailing spaces cut
    int Width = 80;            // characters per line (TInfo1 of character data), 80 when not said
    int Lines = 0;             // TInfo2: the picture's height in lines, 0 when not said
    bool IceColors = false;   // flag bit 0: attribute bit 7 is a bright background, not blink
};

// The SAUCE record at the end of the bytes, if there is one. textEnd is where
// the art itself ends: before the comment block and the record (the Ctrl-Z
// before them is found by the reader), or the whole size without a record.
SauceRecord ReadSauce(const uint8_t* bytes, size_t size, size_t& textEnd);

// A fresh record for art of 80 columns: character data, ANSI, today's date,
// the title given, "IBM VGA" as its font.
SauceRecord MakeSauce(const std::string& title);

// The record with another title (cut to its 35 characters).
SauceRecord WithTitle(SauceRecord sauce, const std::string& title);

// What a file with the record is written as: its character file type follows
// (ANSi, or ANSiMation where it said so, for ANSI art; PCBoard for a PCBoard
// screen), so that a reader going by the record reads the file as it is. A
// WildCat screen has no type of its own: the record's type stands.
enum class SauceFileKind { Ansi, PCBoard, WildCat };

// The bytes that end a file with this record: Ctrl-Z, the comment block and
// the record, with its file size (of the art before the Ctrl-Z), width 80,
// line count, iCE flag and file type brought up to date. Everything else is
// as it was.
std::string SauceTrailer(const SauceRecord& sauce, size_t artSize, int lines, bool iceColors, SauceFileKind kind);
