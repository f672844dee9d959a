// SPDX-License-Identifier: MIT
// What the lindqar tool asks of the operating system itself, one file per system
// (system_posix.cpp, system_win32.cpp): everything else goes through the library.
//
// The tool's own files (its FILE operands, -o, the temporary files of a large sort) are
// opened by the names the system gives them, not by the library's path rules: a
// backslash is part of a POSIX name, and FIFOs, pipes, /dev/stdin and /dev/null are read
// and written as streams.
#ifndef LINDQAR_TOOL_SYSTEM_H
#define LINDQAR_TOOL_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lindqar::tool {

// True when the process's standard error is a terminal (a progress bar is then shown).
bool StderrIsTerminal();
// The width of the terminal of standard error in columns; 80 when it cannot be told.
int TerminalColumns();

// Standard input (output) passes bytes unchanged: on Windows the C run-time's text mode
// would turn CR LF into LF and end the input at a Ctrl-Z byte. Nothing to do on POSIX.
void UseBinaryInput();
void UseBinaryOutput();

// A directory path in the library's form made absolute against the current directory
// (unchanged when it is absolute already): "a\b" in /home/u gives "\home\u\a\b" on POSIX;
// Windows resolves it as the system does. nullopt when the current directory cannot be
// read.
std::optional<std::string> AbsolutePath(const std::string& libraryPath);

// ---- files by their system names ---------------------------------------------------------
// A handle of the system; failures give the system's error code, told in words by
// ErrorText. Reads and writes go on after an interruption by a signal.

using FileHandle = std::intptr_t;

// Standard input and output as handles (binary, see UseBinaryInput).
FileHandle StandardInput();
FileHandle StandardOutput();
// Opens `name` for reading as it stands.
std::optional<FileHandle> OpenForReading(const std::string& name, int& error);
// Creates or truncates `name` for writing.
std::optional<FileHandle> OpenForWriting(const std::string& name, int& error);
// A new file in `directory` for reading and writing that the system removes as soon as it
// is closed, and when the process ends in any way: on POSIX its name is removed at once,
// on Windows it is deleted when its last handle closes (a kill included).
std::optional<FileHandle> OpenTemporary(const std::string& directory, int& error);
// Up to `size` bytes; `got` 0 at the end. False with `error` when the read failed.
bool ReadFrom(FileHandle file, void* buffer, std::size_t size, std::size_t& got, int& error);
// Up to `size` bytes of a regular file from `offset` on; `got` 0 at or past its end.
// Several threads may read one handle so at once. The handle's own position is left as it
// is on POSIX and moved on Windows: a handle read so is read so throughout. False with
// `error` when the read failed.
bool ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got, int& error);
// All `size` bytes. False with `error` when a write failed.
bool WriteTo(FileHandle file, const void* data, std::size_t size, int& error);
// Back to the start of a file written before (a temporary one).
bool Rewind(FileHandle file, int& error);
// The size of a regular file; nullopt for a stream, a device or a directory.
std::optional<std::uint64_t> RegularFileSize(FileHandle file);
// The size of the regular file `name`; nullopt for anything else or when it is not there.
// Opens nothing, so that a FIFO without a writer holds nothing up.
std::optional<std::uint64_t> RegularFileSizeAt(const std::string& name);
// True when `name` is there and is neither a regular file nor a directory: a FIFO, a
// device, a socket, a pipe of /dev/fd. Opens nothing.
bool IsStreamAt(const std::string& name);
// Closes the handle (never standard input or output); false with `error` when the close
// reports a failure of a write before it.
bool Close(FileHandle file, int& error);
// The system's sentence for an error code of these functions ("No such file or directory").
std::string ErrorText(int error);

// ---- the machine -------------------------------------------------------------------------

// The processors this process may run on (its affinity), at least 1.
unsigned UsableProcessors();
// The memory a sort may take when no -S says: a share of the physical memory, kept below
// the process's address-space and data limits.
std::uint64_t DefaultSortMemory();
// Where temporary files go when no -T says: TMPDIR, else the system's folder for them.
std::string TemporaryDirectory();

}  // namespace lindqar::tool

#endif  // LINDQAR_TOOL_SYSTEM_H
