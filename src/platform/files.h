// What stands in for the DOS file services: looking a name up, listing a
// directory, reading a whole file, writing a file safely (output_file.h) and
// deleting one.
// Every failure is detected and handed back as an errno value (0: done).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "platform/output_file.h"

namespace platform {

// True when the name is a normal file: a regular file, or a symbolic link to
// one. Its size in bytes goes to *size.
bool FindNormalFile(const std::string& name, uint64_t* size = nullptr);

// True when nothing at all is there under the name (not even a directory or
// a dangling link): a file of that name can be made.
bool NameIsFree(const std::string& name);

// The normal files of the current directory, not those whose names begin
// with a full stop, sorted by the bytes of their names (so "B" comes before
// "a"). Returns 0 or an errno value.
int ListNormalFiles(std::vector<std::string>& names);
// The same of another directory: the names alone, without the directory.
int ListNormalFilesIn(const std::string& directory, std::vector<std::string>& names);

// Reading a whole file: the text followed by two zero bytes, in one block
// from AllocateBuffer (release it with FreeBuffer).
enum class ReadOutcome {
    Done,
    OpenFailed,  // the file cannot be opened, or is not a regular file
    TooLarge,    // larger than the cap
    NoBuffer,    // no memory for the buffer
    ReadFailed,  // a read went wrong
};
// The identity of the file read goes to *identity, as it was when opened.
ReadOutcome ReadWholeFile(const std::string& name, size_t cap, uint8_t*& text, size_t& size,
                          FileIdentity* identity = nullptr);

// True when both names are one existing file (the same device and inode,
// through links or other paths too).
bool IsSameFile(const std::string& first, const std::string& second);

// Deletes a file the user may write (EACCES for one the user may not).
int DeleteFile(const std::string& name);

// Test seam: when set, asked before each step on the named file; a non-zero
// errno value makes that step fail with it. Open comes between the checks
// of an output name and its opening. NamelessFile is the making of a
// new file without a name (failing it stands for a file system that
// cannot); LinkNameless is giving that file a name through /proc/self/fd
// (failing it stands for a system without /proc: a chroot, a container).
enum class FileStep { Read, Write, Sync, Rename, Open, NamelessFile, LinkNameless, Delete };
constexpr int kFileStepCount = static_cast<int>(FileStep::Delete) + 1;  // Delete stays the last
extern std::function<int(FileStep step, const std::string& name)> FileFailureHook;

}  // namespace platform
