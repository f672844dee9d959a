// An example host: splits the delimited list given on its command line and prints the
// pieces, then joins them back.
//
//   example_host "a;b;;c" ";"
#include <lindqar/lindqar.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TEXT [DELIMITER]\n", argv[0]);
    return 2;
  }
  const char delimiter = argc > 2 && argv[2][0] != '\0' ? argv[2][0] : ';';

  CStringList items;
  lindqar::qevBreakString(argv[1], delimiter, items, '"');
  std::printf("%d item(s)\n", static_cast<int>(items.GetCount()));
  int index = 0;
  for (POSITION pos = items.GetHeadPosition(); pos != nullptr; ++index) {
    std::printf("  [%d] \"%s\"\n", index, items.GetNext(pos).GetString());
  }

  CString joined;
  lindqar::qevMakeString(items, delimiter, joined, '\0');
  std::printf("joined: %s\n", joined.GetString());
  return 0;
}
