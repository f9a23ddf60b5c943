#include "platform/prefs/store_worker.h"

namespace prefs {

StoreWorker::StoreWorker(std::function<void()> flush, std::chrono::milliseconds period, bool threaded)
    : flush_(std::move(flush)), period_(period) {
  if (threaded) thread_ = std::thread([this] { Run(); });
}

StoreWorker::~StoreWorker() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StoreWorker::Post(std::function<void()> job) {
  if (!thread_.joinable()) {
    job();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void StoreWorker::WaitIdle() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void StoreWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Polling for writes keeps the writer free of any wake-up call; a few idle wake-ups a second
    // cost nothing. Jobs wake the thread at once.
    wake_.wait_for(lock, period_, [this] { return stop_ || !jobs_.empty(); });
    while (!jobs_.empty()) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      job();
      lock.lock();
      busy_ = false;
    }
    idle_.notify_all();
    if (stop_) break;
    if (dirty_.exchange(false, std::memory_order_acq_rel)) {
      lock.unlock();
      flush_();
      lock.lock();
    }
  }
}

}  // namespace prefs
