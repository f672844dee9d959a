// SPDX-License-Identifier: MIT
// The README's first example: split a list, sort it naturally, compare two versions and
// checksum a text.
#include <lindqar/lindqar.h>

#include <cstdio>

int main() {
  CStringList files;
  lindqar::qevBreakString("file10;file2;file1", ';', files);
  lindqar::qevAlphaSortStrings(&files, 1);  // natural order: file1, file2, file10
  for (POSITION pos = files.GetHeadPosition(); pos != nullptr;) {
    std::printf("%s\n", files.GetNext(pos).GetString());
  }

  std::printf("7.9.2 vs 7.9.10: %d\n", lindqar::qevCompareVersions("7.9.2", "7.9.10"));  // -8

  lindqar::CCrc32Dynamic crc;
  crc.Init();
  unsigned long value = 0;
  crc.StringCrc32("abc", value);
  std::printf("CRC-32 of abc: %08lX\n", value);  // CA6598D0
  return 0;
}
