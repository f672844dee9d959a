// SPDX-License-Identifier: MIT
// Several checksums at once, reported in the order they were asked for.
#include "checksum.h"

#include <atomic>
#include <chrono>
#include <new>
#include <system_error>

namespace lindqar::tool {
namespace {

// While it waits for the first result, the reporting thread redraws the bar this often.
constexpr std::chrono::milliseconds kRedraw{100};
// Files added ahead of the first not yet reported, per job.
constexpr std::size_t kWindowPerJob = 4;

}  // namespace

struct ChecksumJobs::Job {
  std::string name;
  Report report;
  std::atomic<std::uint64_t> read{0};
  SourceSum sum;
  bool done = false;
};

ChecksumJobs::ChecksumJobs(const CCrc32Dynamic& engine, unsigned jobs, Progress& progress)
    : engine_(engine), progress_(progress), window_(kWindowPerJob * (jobs > 0 ? jobs : 1)) {
  try {
    for (unsigned i = 0; i < (jobs > 0 ? jobs : 1); ++i) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for (a limit of the process); with none at all the
    // reporting thread computes each checksum itself.
  }
}

ChecksumJobs::~ChecksumJobs() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ChecksumJobs::Add(const std::string& name, std::uint64_t size, Report report) {
  auto job = std::make_shared<Job>();
  job->name = name;
  job->report = std::move(report);
  progress_.AddWork(size);
  if (workers_.empty()) {
    std::uint64_t read = 0;
    job->sum = ChecksumOf(engine_, name, 0, [&](std::uint64_t bytes) {
      read = bytes;
      progress_.Show(reportedBytes_ + bytes, name);
    });
    reportedBytes_ += read;
    progress_.Wipe();
    job->report(job->name, job->sum);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(job);
    waiting_.push_back(job);
  }
  queued_.notify_one();
  while (jobs_.size() > window_) ReportFirst();
}

void ChecksumJobs::Finish() {
  while (!jobs_.empty()) ReportFirst();
}

void ChecksumJobs::Work() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      job = waiting_.front();
      waiting_.pop_front();
    }
    SourceSum sum;
    try {
      sum = ChecksumOf(engine_, job->name, 0, [&](std::uint64_t bytes) { job->read = bytes; });
    } catch (const std::bad_alloc&) {
      sum = SourceSum();
      sum.failure = "out of memory";
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      job->sum = std::move(sum);
      job->done = true;
    }
    finished_.notify_all();
  }
}

void ChecksumJobs::ReportFirst() {
  std::shared_ptr<Job> first;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    first = jobs_.front();
    // Drawn at least once for each file, then while it is read.
    for (;;) {
      // The bytes of every file reported, and of those on their way.
      std::uint64_t done = reportedBytes_;
      for (const std::shared_ptr<Job>& job : jobs_) done += job->read;
      lock.unlock();
      progress_.Show(done, first->name);
      lock.lock();
      if (first->done || finished_.wait_for(lock, kRedraw, [&] { return first->done; })) break;
    }
    jobs_.pop_front();
  }
  reportedBytes_ += first->read;
  progress_.Wipe();
  first->report(first->name, first->sum);
}

}  // namespace lindqar::tool
