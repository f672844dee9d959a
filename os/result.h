// SPDX-License-Identifier: MIT
// The one way the OS layer reports a failure: a Result<T> holds either the value of a call
// that succeeded or the system's error code of one that failed.
//
//   const os::Result<os::FileHandle> file = os::openFile(path, os::Access::Read,
//                                                        os::Creation::OpenExisting);
//   if (!file) return causeFor(file.error());   // errno, or GetLastError's code on Windows
//   use(*file);
//
// Every call of os/os.h that can fail returns a Result (Status for those without a value),
// and a backend fails any of them the same way: `return Error{code};`. The code is never
// interpreted above the OS layer except through os::fileCauseOf.
#ifndef LINDQAR_OS_RESULT_H
#define LINDQAR_OS_RESULT_H

#include <optional>
#include <utility>

namespace lindqar::os {

// The system's error code of a failed call: errno on POSIX; on Windows the Win32 code
// (GetLastError's, or _doserrno for the run-time's own calls).
struct Error {
  long code = 0;
};

// The value of a call that succeeded, or the error of one that failed. Cheap: the value
// and one long. Marked [[nodiscard]] so that no failure is dropped without a word.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // implicit: a value converts to success
  Result(Error error) : error_(error.code) {}    // implicit: an Error converts to failure

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // The value; only on success. A temporary's value is moved out, so that
  // `for (auto& e : *os::findFiles(p))` iterates a live vector.
  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  T operator*() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }

  // The value on success, else `fallback`; a temporary's value is moved out.
  template <class U>
  T valueOr(U&& fallback) const& {
    return ok() ? *value_ : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  T valueOr(U&& fallback) && {
    return ok() ? std::move(*value_) : static_cast<T>(std::forward<U>(fallback));
  }

  // The system's error code; 0 on success.
  long error() const { return error_; }

 private:
  std::optional<T> value_;
  long error_ = 0;
};

// The result of a call that has no value to give: success, or the error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : failed_(true), error_(error.code) {}  // implicit, as above

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  long error() const { return error_; }

 private:
  bool failed_ = false;
  long error_ = 0;
};

using Status = Result<void>;

}  // namespace lindqar::os

#endif  // LINDQAR_OS_RESULT_H
