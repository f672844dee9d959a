// lindqar70: identity.
#ifndef LINDQAR_IDENTITY_H
#define LINDQAR_IDENTITY_H

#include <lindqar/export.h>
#include <lindqar/platform.h>

namespace lindqar {

}  // namespace lindqar

#endif  // LINDQAR_IDENTITY_H
