// SPDX-License-Identifier: MIT
// Shared data files: finding a file along the working directories or in their shared
// folder "omra", and localizing it by a copy mode.
#include <lindqar/environment.h>
#include <lindqar/paths.h>

#include <optional>
#include <utility>

#include "os/os.h"

namespace lindqar {
namespace {

// Where a mode wants a copy to go.
enum class Target { None, GivenDirectory, WritableWdir };

// What a mode does with a found file. `always` copies every time; otherwise a copy is
// wanted for a file from the shared folder, and with `readOnlyToo` also for a read-only
// one. `resultWithoutCopy` is the result when no copy is wanted.
struct ModeRule {
  Target target;
  bool always;
  bool readOnlyToo;
  int resultWithoutCopy;
};

ModeRule RuleOf(unsigned int mode, bool fromShared) {
  switch (mode) {
    case 0: return {Target::None, false, false, 1};
    case 1: return {Target::GivenDirectory, false, false, 1};
    case 2: return {Target::WritableWdir, true, false, 1};
    case 17: return {Target::GivenDirectory, false, true, 0};
    case 18: return {Target::WritableWdir, false, true, 0};
    case 33: return {Target::GivenDirectory, true, false, 1};
    case 34: return {Target::WritableWdir, false, false, 1};
    // No other bit pattern is read: no copy, and a file from the shared folder gives 0.
    default: return {Target::None, false, false, fromShared ? 0 : 1};
  }
}

// A file whose attributes cannot be read (it vanished after the search) counts as
// writable; a copy of it would fail anyway.
bool IsReadOnly(const CString& path) {
  unsigned char attribute = 0;
  return qevGetFileAttribute(path, attribute) != 0 && (attribute & os::kAttrReadOnly) != 0;
}

// Makes a directory current for the searches and puts the saved one back when it goes
// out of scope, so that no way out of the search (an exception included) leaves the
// process in the caller's directory. The saved directory is a handle of the directory
// itself where the system has one, so that a current directory that was removed comes
// back too. When it cannot be saved at all, nothing is changed (Entered() is false): the
// search then goes without the given directory rather than risk staying there.
class CurrentDirectorySwitch {
 public:
  explicit CurrentDirectorySwitch(const char* directory) {
    os::Result<os::SavedDirectory> saved = os::saveCurrentDirectory();
    if (!saved) return;
    saved_ = std::move(*saved);
    savedOk_ = true;
    // A directory that cannot be entered is ignored: the search runs where we are.
    static_cast<void>(os::setCurrentDirectory(directory));
  }
  ~CurrentDirectorySwitch() {
    if (!savedOk_) return;
    // A second try covers an interrupted call; nothing is left to try after that.
    if (!os::returnToDirectory(saved_)) static_cast<void>(os::returnToDirectory(saved_));
    static_cast<void>(os::releaseDirectory(saved_));
  }
  CurrentDirectorySwitch(const CurrentDirectorySwitch&) = delete;
  CurrentDirectorySwitch& operator=(const CurrentDirectorySwitch&) = delete;

  // True when the current directory was saved, and so the given one may be searched.
  bool Entered() const { return savedOk_; }

 private:
  os::SavedDirectory saved_;
  bool savedOk_ = false;
};

}  // namespace

int qevFindCopyOmraFile(const char* fileName, unsigned int mode, const char* directory, CString& path) {
  path.Empty();
  const CString name(fileName);
  const bool haveDirectory = directory != nullptr && *directory != '\0';

  CString found;
  bool fromShared = false;
  {
    std::optional<CurrentDirectorySwitch> switched;
    if (haveDirectory) switched.emplace(directory);
    const bool directoryStep = switched && switched->Entered();
    found = qevSearchWdirs(name, 0, directoryStep ? 1 : 0);
    if (found.IsEmpty()) {
      found = qevSearchWdirs(CString("omra\\") + name, 0, 0);
      fromShared = !found.IsEmpty();
    }
  }  // the saved directory is current again before anything is copied
  if (found.IsEmpty()) return 0;
  path = found;

  const ModeRule rule = RuleOf(mode, fromShared);
  const bool copyWanted =
      rule.target != Target::None && (rule.always || fromShared || (rule.readOnlyToo && IsReadOnly(found)));
  if (!copyWanted) return rule.resultWithoutCopy;

  CString destination;
  if (rule.target == Target::GivenDirectory) {
    if (!haveDirectory) return 0;
    destination = directory;
    qevDnpath(destination, name);
  } else {
    // The working directory "." may be chosen; with none writable, the bare name lands
    // in the current directory.
    destination = qevGetFirstWritableWdir(0);
    if (destination.IsEmpty()) {
      destination = name;
    } else {
      qevDnpath(destination, name);
    }
  }

  if (found != destination && qevCopyFile(found, destination, 0) == 0) return 0;
  path = destination;
  return 1;
}

}  // namespace lindqar
