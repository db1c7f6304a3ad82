// Writing a file so that the file it replaces is never lost half written,
// and never replaced where that would change it behind the user's back.
//
// A name not yet taken, or a regular file, gets a new file beside it that
// has no name until it is complete (a named hidden one where the file system
// cannot make a nameless file); the new file takes the old one's owner,
// group, mode and extended attributes (ACLs among them) and is renamed over
// it. The old file is written in place instead, keeping its inode, when it
// has more than one hard link, when its directory takes no new file, or when
// the new file could not be made just like it; no ending signal cuts that
// write short. A character device (/dev/null) is written directly, never
// waited on for long; anything else (a fifo, a socket, a block device) is
// refused.
//
// Names are resolved by the kernel; a symbolic link in a sticky directory
// that anybody may write is followed only when it belongs to the user or to
// the directory's owner, as the kernel's protected-link rule has it. What is
// opened is what was checked: a name that was no link is never followed, and
// a link must still be the one checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_identity.h"

namespace platform {

// How the bytes reach the disk.
enum class OutputMethod {
    None,     // nothing open
    Direct,   // a character device, written as it is
    Replace,  // a new file put in place of the old one, or made under a new name
    InPlace,  // the old file itself, overwritten and cut to length
};

// New contents made as they are written, so that a large file is never held
// whole: the pieces in order, each at most kOutputPieceBytes, from the
// start again whenever the write needs them again (a nameless new file that
// cannot be given its name is written a second time).
class OutputContents {
public:
    virtual ~OutputContents() = default;
    // Back to the first byte.
    virtual void Rewind() = 0;
    // The next piece (size 0 at the end; valid until the next call); 0, or
    // an errno value (ENOMEM) that ends the write.
    virtual int Next(const uint8_t*& piece, size_t& size) = 0;
};

// An open output file. Ending without WriteOutputFile having succeeded
// gives it up: the old file stays as it was, and nothing is left behind.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    OutputMethod Method() const { return method_; }
    bool IsOpen() const { return descriptor_ >= 0; }
    // After WriteOutputFile succeeded: the file now under the name (Known
    // false for a device).
    const FileIdentity& Written() const { return written_; }

private:
    friend int OpenOutputFile(const std::string& name, OutputFile& file);
    friend int WriteOutputFile(OutputFile& file, OutputContents& contents);
    friend void AbandonOutputFile(OutputFile& file);
    friend struct OutputFileSteps;

    OutputMethod method_ = OutputMethod::None;
    int descriptor_ = -1;    // what the bytes go into
    int directory_ = -1;     // the directory of the file, for the steps by name
    std::string base_;       // the file's name in that directory
    std::string temporary_;  // the new file's name while it has one; empty when nameless or none
    bool nameless_ = false;  // the new file has no name yet
    bool replacesOld_ = false;  // an old file of that name is to be replaced
    bool madeTarget_ = false;  // the file was made by this save (through a link that led nowhere)
    unsigned long long device_ = 0, inode_ = 0;  // the file madeTarget_ speaks of
    FileIdentity written_;   // the file as the last successful write left it
};

// Checks the name and prepares the output; nothing on disk changes yet but
// a nameless or hidden new file. Returns 0 or an errno value (EACCES for a
// file the user may not write, ENOTSUP for what is neither a regular file
// nor a character device).
int OpenOutputFile(const std::string& name, OutputFile& file);

// The whole new contents in one call: written through (in pieces of
// kOutputPieceBytes), flushed to the disk and put in place; the file is
// closed afterwards. Returns 0 or the errno value of the step that failed;
// then the old file stays (a replaced one untouched; one written in place
// has its old bytes put back as far as the disk allows) and no new file is
// left behind.
int WriteOutputFile(OutputFile& file, const void* bytes, size_t count);
// The same, the contents made piece by piece.
int WriteOutputFile(OutputFile& file, OutputContents& contents);

// Gives up: closes and removes what this save made; the old file stays.
void AbandonOutputFile(OutputFile& file);

// The largest piece handed to the system in one write.
constexpr size_t kOutputPieceBytes = 1 << 20;

// For the handlers of the signals that end the program: removes the named
// new file of a save in progress, if there is one. Async-signal-safe.
void RemovePendingOutputFile();

}  // namespace platform
