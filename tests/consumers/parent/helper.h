// SPDX-License-Identifier: MIT
// The parent project's own library: it builds on lindqar70.
#ifndef LINDQAR_PARENT_HELPER_H
#define LINDQAR_PARENT_HELPER_H

// True when `version` is at least `minimum` in lindqar70's dotted-version order.
bool AtLeast(const char* version, const char* minimum);

#endif  // LINDQAR_PARENT_HELPER_H
