// The lindqar tool's contact with Windows: the only tool file that includes a system
// header.
#include "system.h"

#include <cstdio>

#include <io.h>

namespace lindqar::tool {

bool StderrIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }


}  // namespace lindqar::tool
