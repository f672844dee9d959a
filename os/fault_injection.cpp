// SPDX-License-Identifier: MIT
// The state of fault injection at the OS seam (os/fault_injection.h); compiled only into
// the test-only copy of the library built with LINDQAR_FAULT_INJECTION.
#include "os/fault_injection.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace lindqar::os::faults {
namespace {

struct Plan {
  bool armed = false;
  Operation operation = Operation::Any;
  unsigned long target = 0;
  unsigned long seen = 0;
  Fault fault = Fault::DiskFull;
  bool fired = false;
  Operation firedAt = Operation::Any;
  long openHandles = 0;
  bool namedForced = false;
  std::vector<std::uint64_t> randomValues;  // the next one at the back
  std::function<void()> beforePublishing;
};

// One plan for the process; a mutex, because a test may drive calls from several threads.
std::mutex& planLock() {
  static std::mutex mutex;
  return mutex;
}

Plan& thePlan() {
  static Plan plan;
  return plan;
}

}  // namespace

void arm(Operation operation, unsigned long n, Fault fault) {
  const std::lock_guard<std::mutex> lock(planLock());
  Plan& plan = thePlan();
  plan.armed = true;
  plan.operation = operation;
  plan.target = n;
  plan.seen = 0;
  plan.fault = fault;
  plan.fired = false;
}

void disarm() {
  const std::lock_guard<std::mutex> lock(planLock());
  thePlan().armed = false;
}

bool fired() {
  const std::lock_guard<std::mutex> lock(planLock());
  return thePlan().fired;
}

Operation firedAt() {
  const std::lock_guard<std::mutex> lock(planLock());
  return thePlan().firedAt;
}

long openHandles() {
  const std::lock_guard<std::mutex> lock(planLock());
  return thePlan().openHandles;
}

void forceNamedNewFiles(bool force) {
  const std::lock_guard<std::mutex> lock(planLock());
  thePlan().namedForced = force;
}

void injectRandomValues(std::vector<std::uint64_t> values) {
  std::reverse(values.begin(), values.end());
  const std::lock_guard<std::mutex> lock(planLock());
  thePlan().randomValues = std::move(values);
}

void runBeforePublishing(std::function<void()> action) {
  const std::lock_guard<std::mutex> lock(planLock());
  thePlan().beforePublishing = std::move(action);
}

std::optional<Fault> strike(Operation operation) {
  const std::lock_guard<std::mutex> lock(planLock());
  Plan& plan = thePlan();
  if (!plan.armed || (plan.operation != Operation::Any && plan.operation != operation)) return std::nullopt;
  if (++plan.seen != plan.target) return std::nullopt;
  plan.armed = false;
  plan.fired = true;
  plan.firedAt = operation;
  return plan.fault;
}

void handleOpened() {
  const std::lock_guard<std::mutex> lock(planLock());
  ++thePlan().openHandles;
}

void handleClosed() {
  const std::lock_guard<std::mutex> lock(planLock());
  --thePlan().openHandles;
}

bool namedNewFilesForced() {
  const std::lock_guard<std::mutex> lock(planLock());
  return thePlan().namedForced;
}

std::optional<std::uint64_t> injectedRandomValue() {
  const std::lock_guard<std::mutex> lock(planLock());
  Plan& plan = thePlan();
  if (plan.randomValues.empty()) return std::nullopt;
  const std::uint64_t value = plan.randomValues.back();
  plan.randomValues.pop_back();
  return value;
}

void beforePublishing() {
  std::function<void()> action;
  {
    const std::lock_guard<std::mutex> lock(planLock());
    action = std::move(thePlan().beforePublishing);
    thePlan().beforePublishing = nullptr;
  }
  // Outside the lock: the action calls the file system, perhaps through the library.
  if (action) action();
}

}  // namespace lindqar::os::faults
