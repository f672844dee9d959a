// SPDX-License-Identifier: MIT
// The working-directory search path: building g_slWdir from "WDIR", searching a name along
// it, the first writable working directory, and the version prefix.
#include <lindqar/environment.h>
#include <lindqar/frame.h>
#include <lindqar/paths.h>
#include <lindqar/strings.h>

#include <utility>

namespace lindqar {
namespace {

// The separator this search inserts between a directory and the name sought.
constexpr char kSeparator = '\\';

// C\N for a file, C\N/ for a directory: the current-directory candidate ends a directory
// with a slash, unlike the working-directory candidates. The prefix is never used here.
CString CurrentDirCandidate(const CString& cwd, const CString& name, bool isDirectory) {
  CString candidate = cwd;
  candidate += kSeparator;
  candidate += name;
  if (isDirectory) candidate += '/';
  return candidate;
}

// W\N or W\P\N for a file, with a trailing backslash for a directory. W and P are taken
// exactly as stored (a root "C:\" gives "C:\\N").
CString WorkingDirCandidate(const CString& wdir, const CString& name, bool isDirectory) {
  CString candidate = wdir;
  candidate += kSeparator;
  if (!g_versionPrefix.IsEmpty()) {
    candidate += g_versionPrefix;
    candidate += kSeparator;
  }
  candidate += name;
  if (isDirectory) candidate += kSeparator;
  return candidate;
}

// One file-system query per candidate.
bool Exists(const CString& candidate, bool isDirectory) {
  return isDirectory ? qevDirectoryExists(candidate) != 0 : qevFileExists(candidate) != 0;
}

// Walks the candidates in search order and hands each existing one to `hit`, which
// returns false to stop the walk.
template <class Hit>
void Search(const CString& name, bool isDirectory, bool inCurrentDir, Hit hit) {
  if (inCurrentDir) {
    CString cwd;
    qevGetCWD(cwd);
    const CString candidate = CurrentDirCandidate(cwd, name, isDirectory);
    if (Exists(candidate, isDirectory) && !hit(candidate)) return;
  }
  for (POSITION pos = g_slWdir.GetHeadPosition(); pos != nullptr;) {
    const CString candidate = WorkingDirCandidate(g_slWdir.GetNext(pos), name, isDirectory);
    if (Exists(candidate, isDirectory) && !hit(candidate)) return;
  }
}

}  // namespace

void qevInitWdirs() {
  g_slWdir.RemoveAll();
  // "WDIR": the working directories, ";"-separated, highest priority first; unset or
  // empty leaves the list empty.
  CStringList items(10);
  qevBreakString(qevGetEnv("WDIR").c_str(), ';', items);
  for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) {
    CString item = items.GetNext(pos);
    item.TrimLeft();
    qevConvertPath(item);
    g_slWdir.AddTail(item);
  }
}

CString qevSearchWdirs(const char* name, int isDirectory, int inCurrentDir) {
  CString found;
  Search(CString(name), isDirectory != 0, inCurrentDir != 0, [&found](const CString& candidate) {
    found = candidate;
    return false;
  });
  return found;
}

void qevSearchWdirs(std::vector<std::string>& found, const std::string& name, bool isDirectory, bool inCurrentDir) {
  found.clear();
  Search(CString(name.c_str()), isDirectory, inCurrentDir, [&found](const CString& candidate) {
    found.push_back(candidate.str());
    return true;
  });
}

CString qevGetFirstWritableWdir(int skipDot) {
  // The installation's own standard folder is never chosen; the comparison is of texts,
  // so another spelling of the same place is not excluded.
  CString excluded = qevGetZAV_HOME();
  if (!excluded.IsEmpty()) excluded += "\\standard";
  for (POSITION pos = g_slWdir.GetHeadPosition(); pos != nullptr;) {
    const CString& wdir = g_slWdir.GetNext(pos);
    if (skipDot != 0 && wdir == ".") continue;
    if (wdir == excluded) continue;
    if (qevDirectoryExists(wdir) == 0) continue;
    if (qevIsReadOnlyFileSystem(wdir) != 0) continue;
    return wdir;
  }
  return g_strEmptyString;
}

void qevSetVersionPrefix(CString prefix) { g_versionPrefix = std::move(prefix); }

CString qevGetVersionPrefix() { return g_versionPrefix; }

}  // namespace lindqar
