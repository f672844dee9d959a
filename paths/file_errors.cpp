// SPDX-License-Identifier: MIT
// The English sentence of a file-exception cause, for hosts that show why a file
// operation (a copy, for example) failed.
#include <lindqar/paths.h>

namespace {

// Indexed by the cause codes of CFileException, genericException (1) to endOfFile (14).
constexpr const char* kCauseMessages[] = {
    "An unspecified error occurred.",
    "The file could not be located.",
    "All or part of the path is invalid.",
    "The permitted number of open files was exceeded.",
    "The file could not be accessed.",
    "There was an attempt to use an invalid file handle.",
    "The current working directory cannot be removed.",
    "There are no more directory entries.",
    "There was an error trying to set the file pointer.",
    "There was a hardware error.",
    "SHARE.EXE was not loaded, or a shared region was locked.",
    "There was an attempt to lock a region that was already locked.",
    "The disk is full.",
    "The end of file was reached.",
};
constexpr int kFirstCause = CFileException::genericException;
constexpr int kLastCause = CFileException::endOfFile;
static_assert(sizeof kCauseMessages / sizeof kCauseMessages[0] == kLastCause - kFirstCause + 1,
              "one message per cause");

// Every other value, CFileException::none (0) included.
constexpr const char* kUnknownCause = "The file could not be opened.";

}  // namespace

std::string& GetCFileExceptionMsg(int cause, std::string& message) {
  message = cause >= kFirstCause && cause <= kLastCause ? kCauseMessages[cause - kFirstCause] : kUnknownCause;
  return message;
}
