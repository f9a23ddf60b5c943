#include "platform/prefs/sync_worker.h"

namespace prefs {

SyncWorker::SyncWorker(std::function<void()> flush, std::chrono::milliseconds period)
    : flush_(std::move(flush)), period_(period), thread_([this] { Run(); }) {}

SyncWorker::~SyncWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SyncWorker::FlushNow() {
  {
    std::lock_guard lock(mutex_);
    now_ = true;
  }
  wake_.notify_one();
}

void SyncWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // Polling keeps the writer free of any wake-up call; a few idle wake-ups a second cost nothing.
    wake_.wait_for(lock, period_, [this] { return stop_ || now_; });
    if (stop_) break;
    now_ = false;
    if (dirty_.exchange(false, std::memory_order_acq_rel)) {
      lock.unlock();
      flush_();
      lock.lock();
    }
  }
}

}  // namespace prefs
