// The lindqar tool's contact with a POSIX system: the only tool file that includes a
// system header.
#include "system.h"

#include <cstdio>

#include <unistd.h>

namespace lindqar::tool {

bool StderrIsTerminal() { return ::isatty(::fileno(stderr)) == 1; }

}  // namespace lindqar::tool
