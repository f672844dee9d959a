// SPDX-License-Identifier: MIT
// Settings-file locations: the installation's standard folder, the users' .cns files
// along the working directories, and the per-user application-data folder.
#include <lindqar/environment.h>
#include <lindqar/paths.h>

#include "os/os.h"

namespace lindqar {
namespace {

// "ZAV_HOME" + "\standard\" + file, slashes made backslashes, if the file exists. The
// root is used as it stands, so "C:\inst\" gives a doubled backslash before "standard".
CString StandardFolderFile(const char* file) {
  CString path = qevGetZAV_HOME();
  if (path.IsEmpty()) return CString();
  path += "\\standard\\";
  path += file;
  qevConvertPath(path);
  return qevFileExists(path) != 0 ? path : CString();
}

// The base of the per-user folders, read on every call: "LOCALAPPDATA", else "APPDATA",
// both used unchanged; else the system's own per-user data folder where it has one (XDG
// on POSIX, none on Windows), written with backslashes like every path the library
// builds, so that qevCreatePath can make each missing level of it.
std::string PerUserDataBase() {
  std::string base = qevGetEnv("LOCALAPPDATA");
  if (base.empty()) base = qevGetEnv("APPDATA");
  if (!base.empty()) return base;
  const os::Result<std::string> fallback = os::userDataFallback();
  if (!fallback) return std::string();
  CString folder(fallback->c_str());
  qevConvertPath(folder);
  return folder.str();
}

}  // namespace

CString qevGetVxCnsFilePath() { return StandardFolderFile("vx_wq.cns"); }

CString qevGetStandardINIFilePath() { return StandardFolderFile("vekt.ini"); }

CString qevGetUserCnsFilePath() { return qevSearchWdirs("user.cns", 0, 0); }

void qevGetUserCnsFilePaths(std::vector<std::string>& found) {
  qevSearchWdirs(found, std::string("user.cns"), false, false);
}

CString qevGetAppDataLocation(const CString& subFolder) {
  // "ZAV_VERSION": the running release, which names the folder; no default.
  const std::string release = qevGetEnv("ZAV_VERSION");
  if (release.empty()) return CString();
  const std::string base = PerUserDataBase();
  if (base.empty()) return CString();

  std::string path = base + "\\Quorvane\\" + release;
  if (!subFolder.IsEmpty()) path += "\\" + subFolder.str();
  return CString(path.c_str());
}

CString qevGetAppDataPath(const CString& subFolder) {
  CString path = qevGetAppDataLocation(subFolder);
  if (path.IsEmpty()) return path;
  if (qevDirectoryExists(path) != 0) return path;
  // qevCreatePath splits at backslashes only; a base written with slashes
  // ("C:/Users/u/AppData/Local", "/home/u/data") gets every missing level all the same.
  // The path handed back stays as the variables wrote it.
  CString levels = path;
  levels.Replace('/', '\\');
  if (qevCreatePath(levels.str()) == 0) return CString();
  return path;
}

}  // namespace lindqar
