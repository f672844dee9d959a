// lindqar70: paths.
#ifndef LINDQAR_PATHS_H
#define LINDQAR_PATHS_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

namespace lindqar {

}  // namespace lindqar

#endif  // LINDQAR_PATHS_H
