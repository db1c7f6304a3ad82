// What stands in for the DOS file services: looking a name up, listing a
// directory, reading a whole file, writing a file safely and deleting one.
// Every failure is detected and handed back as an errno value (0: done).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// True when the name is a normal file: a regular file, or a symbolic link to
// one. Its size in bytes goes to *size.
bool FindNormalFile(const std::string& name, uint64_t* size = nullptr);

// The normal files of the current directory, not those whose names begin
// with a full stop, sorted by the bytes of their names (so "B" comes before
// "a"). Returns 0 or an errno value.
int ListNormalFiles(std::vector<std::string>& names);

// Reading a whole file: the text followed by two zero bytes, in one block
// from AllocateBuffer (release it with FreeBuffer).
enum class ReadOutcome {
    Done,
    OpenFailed,  // the file cannot be opened, or is not a regular file
    NoBuffer,    // larger than the cap, or no memory for the buffer
    ReadFailed,  // a read went wrong
};
ReadOutcome ReadWholeFile(const std::string& name, size_t cap, uint8_t*& text, size_t& size);

// Writing a file so that it is never lost half written. A regular file (or
// one a symbolic link leads to), or a name not yet taken, gets a temporary
// file beside it that is renamed over it only when complete, with the old
// file's permission bits; anything else (a device, a fifo) is written
// directly and never replaced.
struct OutputFile {
    int Descriptor = -1;
    std::string Target;     // the file written or replaced
    std::string Temporary;  // the new file beside it; empty when writing directly
};
int OpenOutputFile(const std::string& name, OutputFile& file);
// Writes all the bytes or reports why not.
int WriteOutputFile(OutputFile& file, const void* bytes, size_t count);
// Flushes to the disk, closes and puts the new file in place. On failure the
// temporary file is removed and the old file stays as it was.
int FinishOutputFile(OutputFile& file);
// Gives up: closes and removes the temporary file; the old file stays.
void AbandonOutputFile(OutputFile& file);

int DeleteFile(const std::string& name);

// Test seam: when set, asked before each step on the named file; a non-zero
// errno value makes that step fail with it.
enum class FileStep { Read, Write, Sync, Rename };
extern std::function<int(FileStep step, const std::string& name)> FileFailureHook;

}  // namespace platform
