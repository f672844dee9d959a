// SPDX-License-Identifier: MIT
// Dotted version comparison: 7.9.10 after 7.9.2, field by field by numeric value.
#include <lindqar/strings.h>

#include <climits>
#include <cstring>

#include "platform/ascii.h"

namespace lindqar {
namespace {

// A field's value as the C library's atoi reads it (leading white space, an optional sign,
// digits up to the first non-digit; no digits is 0), but without atoi's undefined
// behaviour on overflow: a value past the 32-bit range saturates.
long long FieldValue(const CString& field) {
  const char* p = field;
  while (ascii::IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; ascii::IsDigit(*p); ++p) {
    if (value <= INT_MAX) value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return value;
}

int Clamped(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

int qevCompareVersions(const char* first, const char* second) {
  if (first == nullptr) first = "";
  if (second == nullptr) second = "";
  if (std::strcmp(first, second) == 0) return 0;
  if (*first == '\0') return -1;
  if (*second == '\0') return 1;

  // The fields are the items qevBreakString cuts at "."; a run of dots is one cut, so only
  // a leading or a trailing dot gives an (empty, zero-valued) field.
  CStringList a(10);
  CStringList b(10);
  qevBreakString(first, '.', a, '\0');
  qevBreakString(second, '.', b, '\0');
  POSITION pa = a.GetHeadPosition();
  POSITION pb = b.GetHeadPosition();
  INT_PTR leftA = a.GetCount();
  INT_PTR leftB = b.GetCount();
  while (pa != nullptr && pb != nullptr) {
    const long long va = FieldValue(a.GetNext(pa));
    const long long vb = FieldValue(b.GetNext(pb));
    // Not just the sign: callers see the difference of the first differing field.
    if (va != vb) return Clamped(va - vb);
    --leftA;
    --leftB;
  }
  return Clamped(static_cast<long long>(leftA - leftB));
}

}  // namespace lindqar
