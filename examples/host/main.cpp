// SPDX-License-Identifier: MIT
// An example host: a short tour of what a program of the suite asks the library.
//
//   example_host [DATA_FILE]
//
// with, for the sample tree of examples/site, run from the repository root:
//   WDIR="$PWD/examples/site/work/alice;$PWD/examples/site/work/project"
//   ZAV_HOME=examples/site/install  ZAV_VERSION=7.9.3KELV
// (The working directories are absolute: while it fetches, the library makes the target
// directory the current one, and relative working directories would then point elsewhere.)
//
// It reads its working directories from WDIR, finds its settings files, tells the flow,
// fetches a shared data file (layers.tbl by default) into a temporary directory of its
// own, checksums the copy, and removes the directory again. Paths the library returns are
// in its own form (backslashes); qevGetNativePath turns them into the system's.
#include <lindqar/lindqar.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* OrNone(const CString& text) { return text.IsEmpty() ? "(none)" : text.GetString(); }

const char* Flow() {
  if (lindqar::qevIsFlowKELV()) return "KELV";
  if (lindqar::qevIsFlowTRAQ()) return "TRAQ";
  if (lindqar::qevIsFlowVY()) return "VY";
  if (lindqar::qevIsFlowOXL()) return "OXL";
  return "(none)";
}

}  // namespace

int main(int argc, char** argv) {
  const char* dataFile = argc > 1 ? argv[1] : "layers.tbl";

  // 1. The working directories: the host calls qevInitWdirs once WDIR is set.
  lindqar::qevInitWdirs();
  std::printf("working directories:\n");
  for (POSITION pos = lindqar::g_slWdir.GetHeadPosition(); pos != nullptr;) {
    std::printf("  %s\n", lindqar::g_slWdir.GetNext(pos).GetString());
  }

  // 2. Settings files: the product's in the installation, the user's along the working dirs.
  std::printf("product settings: %s\n", OrNone(lindqar::qevGetVxCnsFilePath()));
  std::printf("user settings:    %s\n", OrNone(lindqar::qevGetUserCnsFilePath()));

  // 3. The flow, from the release in ZAV_VERSION, and what it supports.
  const std::string release = lindqar::qevGetEnv("ZAV_VERSION");
  std::printf("flow: %s (release %s), feature 2 %s\n",
              Flow(),
              release.empty() ? "not set" : release.c_str(),
              lindqar::qevIsFlowNotSupportFeature(2) ? "not supported" : "supported");

  // 4. A temporary directory named with a unique tail, and the shared data file copied
  //    into it: mode 1 copies a file found in a shared "omra" folder.
  CString tail;
  lindqar::qevGenerateUniqueFileNameTail(tail);
  const fs::path temp = fs::temp_directory_path() / ("example_host" + std::string(tail.GetString()));
  std::error_code error;
  fs::create_directories(temp, error);
  if (error) {
    std::fprintf(stderr, "example_host: cannot create %s: %s\n", temp.string().c_str(), error.message().c_str());
    return 1;
  }
  CString copy;
  int found = 0;
  try {
    found = lindqar::qevFindCopyOmraFile(dataFile, 1, temp.string().c_str(), copy);
  } catch (CFileException* failure) {  // a read or write failure during the copy
    std::string message;
    std::fprintf(stderr,
                 "example_host: copying %s failed: %s\n",
                 dataFile,
                 GetCFileExceptionMsg(failure->m_cause, message).c_str());
    failure->Delete();
  }
  int status = 0;
  if (found == 1) {
    std::printf("fetched %s: %s\n", dataFile, copy.GetString());

    // 5. Its checksum: the first line and the '#' lines after it are left out.
    lindqar::CCrc32Dynamic crc;
    crc.Init();
    unsigned long value = 0;
    crc.FileCrc32Win32(lindqar::qevGetNativePath(copy).GetString(), value);
    std::printf("checksum: %08lX\n", value & 0xFFFFFFFFul);
  } else {
    if (copy.IsEmpty()) {
      std::fprintf(stderr, "example_host: %s not found along WDIR\n", dataFile);
    } else {
      std::fprintf(stderr, "example_host: %s found as %s but not copied\n", dataFile, copy.GetString());
    }
    status = 1;
  }

  // 6. The host's own clean-up.
  fs::remove_all(temp, error);
  return status;
}
