// SPDX-License-Identifier: MIT
// Product flows: which of KELV, TRAQ, VY and OXL runs, the CTE mode, and the table of
// features each flow lacks.
#include <lindqar/environment.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "frame/state.h"

namespace lindqar {
namespace {

// The answers and the CTE mode are kept with the rest of the process-wide state
// (frame/state.h): each answer is fixed by the first call of its test.
using internal::FixedAnswer;

using ReleaseList = std::initializer_list<const char*>;

// The complete release strings of each flow, version numbers included.
constexpr ReleaseList kKelvReleases = {
    "2007KELV", "2007.5KELV", "2007.7KELV", "2007.9KELV", "7.9KELV", "7.9.1KELV", "7.9.2KELV", "7.9.3KELV"};
constexpr ReleaseList kTraqReleases = {"9.3TRAQ", "9.3.1TRAQ"};
constexpr ReleaseList kVyReleases = {"1.0VY"};
constexpr ReleaseList kOxlReleases = {"2007.9OXL", "2007.10OXL", "7.9OXL", "7.9.1OXL", "7.9.2OXL", "7.9.3OXL"};

// Whole-text, case-sensitive comparison: a trailing blank or another case is no match.
bool IsOneOf(const std::string& release, ReleaseList releases) {
  return std::any_of(releases.begin(), releases.end(), [&release](const char* candidate) {
    return std::strcmp(release.c_str(), candidate) == 0;
  });
}

// "ZAV_VERSION" names one of the flow's releases; unset or empty names none.
bool ReleaseIsOneOf(ReleaseList releases) {
  const std::string release = qevGetEnv("ZAV_VERSION");
  return !release.empty() && IsOneOf(release, releases);
}

// A flow told by "ZAV_VERSION" alone (no default: unset means no flow).
bool ReleaseFlow(FixedAnswer& answer, ReleaseList releases) {
  return answer.Get([releases] { return ReleaseIsOneOf(releases); });
}

// A flow that its own switch variable turns on, whatever it holds, before "ZAV_VERSION"
// is consulted.
bool SwitchedFlow(FixedAnswer& answer, const char* switchVariable, ReleaseList releases) {
  return answer.Get(
      [switchVariable, releases] { return !qevGetEnv(switchVariable).empty() || ReleaseIsOneOf(releases); });
}

// The features each flow supports; every other number, negative ones included, is lacking.
bool TraqSupports(int feature) { return feature == 2 || feature == 3; }
bool VySupports(int feature) { return feature == 1 || (feature >= 10 && feature <= 13); }

}  // namespace

bool qevIsFlowKELV() { return ReleaseFlow(internal::g_flowKELV, kKelvReleases); }
bool qevIsFlowTRAQ() { return SwitchedFlow(internal::g_flowTRAQ, "VEKT_TRAQ_FLOW", kTraqReleases); }
bool qevIsFlowVY() { return SwitchedFlow(internal::g_flowVY, "VEKT_VY_FLOW", kVyReleases); }
bool qevIsFlowOXL() { return ReleaseFlow(internal::g_flowOXL, kOxlReleases); }

// A plain flag: the last value set wins; atomic so that a change while other threads ask
// is no data race (those calls see the old value or the new one).
bool qevIsCTEMode() { return internal::g_cteMode.load(std::memory_order_relaxed); }
void qevSetCTEMode(bool mode) { internal::g_cteMode.store(mode, std::memory_order_relaxed); }

bool qevIsFlowNotSupportFeature(int feature) {
  if (qevIsCTEMode()) return false;
  if (qevIsFlowTRAQ()) return !TraqSupports(feature);
  if (qevIsFlowVY()) return !VySupports(feature);
  return false;
}

}  // namespace lindqar
