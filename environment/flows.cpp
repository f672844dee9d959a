// Product flows: which of KELV, TRAQ, VY and OXL runs, the CTE mode, and the table of
// features each flow lacks.
#include <lindqar/environment.h>

#include <cstring>
#include <initializer_list>

namespace lindqar {
namespace {

// One answer per flow, fixed by its first computation for the life of the process. Plain
// zero-initialised data: valid before any constructor of the library has run.
struct FlowAnswer {
  bool known;
  bool answer;
};
FlowAnswer g_kelv;
FlowAnswer g_traq;
FlowAnswer g_vy;
FlowAnswer g_oxl;
bool g_cteMode;

using ReleaseList = std::initializer_list<const char*>;

// The complete release strings of each flow, version numbers included.
constexpr ReleaseList kKelvReleases = {"2007KELV", "2007.5KELV", "2007.7KELV", "2007.9KELV",
                                       "7.9KELV",  "7.9.1KELV",  "7.9.2KELV",  "7.9.3KELV"};
constexpr ReleaseList kTraqReleases = {"9.3TRAQ", "9.3.1TRAQ"};
constexpr ReleaseList kVyReleases = {"1.0VY"};
constexpr ReleaseList kOxlReleases = {"2007.9OXL", "2007.10OXL", "7.9OXL",
                                      "7.9.1OXL",  "7.9.2OXL",   "7.9.3OXL"};

// Whole-text, case-sensitive comparison: a trailing blank or another case is no match.
bool IsOneOf(const std::string& release, ReleaseList releases) {
  for (const char* candidate : releases) {
    if (std::strcmp(release.c_str(), candidate) == 0) return true;
  }
  return false;
}

bool Remember(FlowAnswer& cache, bool answer) {
  cache.known = true;
  cache.answer = answer;
  return answer;
}

// A flow told by "ZAV_VERSION" alone (no default: unset means no flow).
bool ReleaseFlow(FlowAnswer& cache, ReleaseList releases) {
  if (cache.known) return cache.answer;
  const std::string release = qevGetEnv("ZAV_VERSION");
  return Remember(cache, !release.empty() && IsOneOf(release, releases));
}

// A flow that its own switch variable turns on, whatever it holds, before "ZAV_VERSION"
// is consulted.
bool SwitchedFlow(FlowAnswer& cache, const char* switchVariable, ReleaseList releases) {
  if (cache.known) return cache.answer;
  if (!qevGetEnv(switchVariable).empty()) return Remember(cache, true);
  const std::string release = qevGetEnv("ZAV_VERSION");
  return Remember(cache, !release.empty() && IsOneOf(release, releases));
}

// The features each flow supports; every other number, negative ones included, is lacking.
bool TraqSupports(int feature) { return feature == 2 || feature == 3; }
bool VySupports(int feature) { return feature == 1 || (feature >= 10 && feature <= 13); }

}  // namespace

bool qevIsFlowKELV() { return ReleaseFlow(g_kelv, kKelvReleases); }
bool qevIsFlowTRAQ() { return SwitchedFlow(g_traq, "VEKT_TRAQ_FLOW", kTraqReleases); }
bool qevIsFlowVY() { return SwitchedFlow(g_vy, "VEKT_VY_FLOW", kVyReleases); }
bool qevIsFlowOXL() { return ReleaseFlow(g_oxl, kOxlReleases); }

bool qevIsCTEMode() { return g_cteMode; }
void qevSetCTEMode(bool mode) { g_cteMode = mode; }

bool qevIsFlowNotSupportFeature(int feature) {
  if (g_cteMode) return false;
  if (qevIsFlowTRAQ()) return !TraqSupports(feature);
  if (qevIsFlowVY()) return !VySupports(feature);
  return false;
}

}  // namespace lindqar
