// SPDX-License-Identifier: MIT
// What differs by system for the tests of paths and files: which file names the system
// accepts, which entries it calls hidden, how long the current directory may be.
#ifndef LINDQAR_TESTS_SUPPORT_PATH_TRAITS_H
#define LINDQAR_TESTS_SUPPORT_PATH_TRAITS_H

#include <string>
#include <vector>

namespace lindqar::test {

// File names that are awkward but valid here: blanks, "$", "%", braces, bytes above 127,
// and on POSIX also "*", "?" and a backslash-free ":" (Windows refuses those three).
std::vector<std::string> AwkwardFileNames();

// True where a name that begins with "." marks a hidden entry (POSIX, and Wine, which hides
// such names by default); on Windows hidden is an attribute of its own and such a name is
// an ordinary file.
bool DotNamesAreHidden();

// True where the current directory may be longer than 512 characters (POSIX); Windows
// limits it to MAX_PATH.
bool LongCurrentDirectoryAllowed();

}  // namespace lindqar::test

#endif  // LINDQAR_TESTS_SUPPORT_PATH_TRAITS_H
