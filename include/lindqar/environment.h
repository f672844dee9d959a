// lindqar70: environment.
#ifndef LINDQAR_ENVIRONMENT_H
#define LINDQAR_ENVIRONMENT_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

namespace lindqar {

}  // namespace lindqar

#endif  // LINDQAR_ENVIRONMENT_H
