// SPDX-License-Identifier: MIT
// Platform containers to standard vectors and back, walked head to tail (or by index).
#include "tests/support/containers.h"

namespace lindqar::test {

Strings Items(const CStringList& list) {
  Strings out;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.push_back(list.GetNext(pos).GetString());
  return out;
}

Strings Items(const CStringArray& array) {
  Strings out;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) out.push_back(array[i].GetString());
  return out;
}

void Fill(CStringList& list, const Strings& items) {
  for (const std::string& s : items) list.AddTail(s.c_str());
}

void Fill(CStringArray& array, const Strings& items) {
  for (const std::string& s : items) array.Add(s.c_str());
}

}  // namespace lindqar::test
