// SPDX-License-Identifier: MIT
// The state of fault injection at the OS seam (os/fault_injection.h); compiled only into
// the test-only copy of the library built with LINDQAR_FAULT_INJECTION.
#include "os/fault_injection.h"

#include <mutex>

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
};

// One plan for the process; a mutex, because a test may drive calls from several threads.
std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

Plan& State() {
  static Plan plan;
  return plan;
}

}  // namespace

void arm(Operation operation, unsigned long n, Fault fault) {
  const std::lock_guard<std::mutex> lock(Lock());
  Plan& plan = State();
  plan.armed = true;
  plan.operation = operation;
  plan.target = n;
  plan.seen = 0;
  plan.fault = fault;
  plan.fired = false;
}

void disarm() {
  const std::lock_guard<std::mutex> lock(Lock());
  State().armed = false;
}

bool fired() {
  const std::lock_guard<std::mutex> lock(Lock());
  return State().fired;
}

Operation firedAt() {
  const std::lock_guard<std::mutex> lock(Lock());
  return State().firedAt;
}

long openHandles() {
  const std::lock_guard<std::mutex> lock(Lock());
  return State().openHandles;
}

std::optional<Fault> strike(Operation operation) {
  const std::lock_guard<std::mutex> lock(Lock());
  Plan& plan = State();
  if (!plan.armed || (plan.operation != Operation::Any && plan.operation != operation)) return std::nullopt;
  if (++plan.seen != plan.target) return std::nullopt;
  plan.armed = false;
  plan.fired = true;
  plan.firedAt = operation;
  return plan.fault;
}

void handleOpened() {
  const std::lock_guard<std::mutex> lock(Lock());
  ++State().openHandles;
}

void handleClosed() {
  const std::lock_guard<std::mutex> lock(Lock());
  --State().openHandles;
}

}  // namespace lindqar::os::faults
