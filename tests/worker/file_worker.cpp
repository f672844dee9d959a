// SPDX-License-Identifier: MIT
// The child of the tests that kill a copy mid-way or run several fetches at once: it makes
// one call of the library and reports what it got, and what it then saw under that name.
//
//   lindqar_file_worker copy SOURCE DESTINATION FLAG [--ready FILE --go FILE]
//   lindqar_file_worker fetch NAME MODE DIRECTORY [--ready FILE --go FILE]
//
// Paths are in the library's form. A fetch reads "WDIR" for its working directories; a
// DIRECTORY of "-" is none. With --ready and --go the worker creates the first file and
// waits for the second before the call, so that the test can start several at one moment.
// Output, one item a line: "result R", for a fetch "path P"; then "seen SIZE DIGEST" of the
// file handed out (the copy after a successful copy, the path of a fetch whenever it is
// not empty): its size right after the call, then the digest of support/content_digest.h
// ("SIZE HASH"), or "seen nothing" when it cannot be read. A file exception ends the
// output with "exception CAUSE".
#include <lindqar/environment.h>
#include <lindqar/paths.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include "tests/support/content_digest.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: lindqar_file_worker copy SRC DST FLAG | fetch NAME MODE DIR [--ready F --go F]\n");
  return 2;
}

// The size is taken first, right after the call: a reader slower than a copy still being
// written would otherwise reach the end only after the writer, and see it whole.
void ReportSeen(const CString& path) {
  const std::string native = lindqar::qevGetNativePath(path).GetString();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(native, ec);
  const std::optional<lindqar::test::ContentDigest> seen = lindqar::test::DigestOfFile(native);
  if (ec || !seen) {
    std::printf("seen nothing\n");
  } else {
    std::printf("seen %ju %s\n", size, seen->Text().c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Usage();
  const std::string command = argv[1];
  std::string ready, go;
  for (int i = 5; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--ready") {
      ready = argv[i + 1];
    } else if (option == "--go") {
      go = argv[i + 1];
    } else {
      return Usage();
    }
  }
  if (!ready.empty()) std::ofstream(ready).put('r');
  if (!go.empty()) {
    std::error_code ec;
    while (!std::filesystem::exists(go, ec)) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }

  try {
    if (command == "copy") {
      const int result = lindqar::qevCopyFile(argv[2], argv[3], std::atoi(argv[4]));
      std::printf("result %d\n", result);
      if (result == 1) ReportSeen(argv[3]);
    } else if (command == "fetch") {
      lindqar::qevInitWdirs();
      const std::string directory = argv[4];
      CString path;
      const int result = lindqar::qevFindCopyOmraFile(argv[2],
                                                      static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                                                      directory == "-" ? nullptr : directory.c_str(),
                                                      path);
      std::printf("result %d\npath %s\n", result, path.GetString());
      if (!path.IsEmpty()) ReportSeen(path);
    } else {
      return Usage();
    }
  } catch (CFileException* e) {
    std::printf("exception %d\n", e->m_cause);
    e->Delete();
  }
  std::fflush(stdout);
  return 0;
}
