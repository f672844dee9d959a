// SPDX-License-Identifier: MIT
// The CRC-32 engines built and used by eight threads at once from a cold start: every
// table is the standard one, and (in the tsan preset) nothing races. The bulk kernel picks
// its code for the processor at its first call, which the threads here make together.
// Each case runs in a fresh process, so that those first calls are the process's first.
#include <lindqar/identity.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "identity/crc32_portable.h"
#include "tests/environment/fresh_process.h"
#include "tests/support/fixtures.h"
#include "tests/support/threads.h"
#include "tests/support/tree.h"

namespace {

using lindqar::test::InFreshProcess;
using lindqar::test::kThreads;
using lindqar::test::RunTogether;

// Texts long enough for the bulk kernel, and a short one for the byte steps.
std::vector<std::string> Texts() {
  std::vector<std::string> texts = {"abc"};
  for (const std::size_t size : {100u, 4096u, 100000u}) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + size) % 26);
    texts.push_back(text);
  }
  return texts;
}

std::uint32_t Expected(const std::string& text) {
  return lindqar::internal::Crc32Portable(0, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(Crc32Concurrent, EnginesInitialisedAndUsedTogether) {
  InFreshProcess([] {
    const std::vector<std::string> texts = Texts();
    std::atomic<int> wrong{0};
    lindqar::CCrc32Dynamic shared;
    shared.Init();
    RunTogether(kThreads, [&](int thread) {
      for (int round = 0; round < 200; ++round) {
        // Half the threads build tables of their own, the others share copies of one.
        lindqar::CCrc32Dynamic engine;
        if (thread % 2 == 0) {
          engine.Init();
        } else {
          engine = shared;
        }
        const std::string& text = texts[static_cast<std::size_t>(thread + round) % texts.size()];
        unsigned long value = 0;
        if (engine.StringCrc32(text.c_str(), value) != 0 || value != Expected(text)) wrong.fetch_add(1);
      }
    });
    EXPECT_EQ(wrong.load(), 0);
  });
}

TEST(Crc32Concurrent, ListChecksumsTogether) {
  InFreshProcess([] {
    lindqar::test::TempDir dir;
    const std::string body(300000, 'q');
    const std::string path = lindqar::test::SystemPath(dir, "body.txt");
    lindqar::test::WriteFile(path, body);
    std::atomic<int> wrong{0};
    RunTogether(kThreads, [&](int) {
      for (int round = 0; round < 20; ++round) {
        CStringList files;
        files.AddTail(path.c_str());
        if (lindqar::qevCheckSum(files) != Expected(body)) wrong.fetch_add(1);
      }
    });
    EXPECT_EQ(wrong.load(), 0);
  });
}

}  // namespace
