#pragma once
// The store's own thread: runs the jobs it is given (snapshots, copies, fsyncs) one after another,
// and fsyncs the journal within one period of a write, so the main thread never waits on the disk.
// Without a thread (tests that count file calls) every job runs at once on the caller's thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace prefs {

class StoreWorker {
 public:
  StoreWorker(std::function<void()> flush, std::chrono::milliseconds period, bool threaded);
  StoreWorker(const StoreWorker&) = delete;
  StoreWorker& operator=(const StoreWorker&) = delete;
  ~StoreWorker();  // runs what was posted, then stops

  // Lock-free, so the main thread pays one atomic store per write.
  void MarkDirty() { dirty_.store(true, std::memory_order_release); }
  void Post(std::function<void()> job);
  // Returns once every job posted before has run.
  void WaitIdle();

 private:
  void Run();

  std::function<void()> flush_;
  std::chrono::milliseconds period_;
  std::atomic<bool> dirty_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace prefs
