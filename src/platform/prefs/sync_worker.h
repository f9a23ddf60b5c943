#pragma once
// A thread that calls `flush` within one period after MarkDirty, so a write reaches the disk
// within a second without the main thread ever waiting on an fsync.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace prefs {

class SyncWorker {
 public:
  SyncWorker(std::function<void()> flush, std::chrono::milliseconds period);
  SyncWorker(const SyncWorker&) = delete;
  SyncWorker& operator=(const SyncWorker&) = delete;
  ~SyncWorker();  // stops the thread; a pending flush is the owner's to do

  // Lock-free, so the main thread pays one atomic store per write.
  void MarkDirty() { dirty_.store(true, std::memory_order_release); }
  // Flushes at once rather than within the period; returns without waiting for it.
  void FlushNow();

 private:
  void Run();

  std::function<void()> flush_;
  std::chrono::milliseconds period_;
  std::atomic<bool> dirty_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool now_ = false;  // FlushNow was called
  std::thread thread_;
};

}  // namespace prefs
