// The whole public interface of lindqar70.
#ifndef LINDQAR_LINDQAR_H
#define LINDQAR_LINDQAR_H

#include <lindqar/platform.h>
#include <lindqar/frame.h>
#include <lindqar/strings.h>
#include <lindqar/paths.h>
#include <lindqar/environment.h>
#include <lindqar/identity.h>

#endif  // LINDQAR_LINDQAR_H
