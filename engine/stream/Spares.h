#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace brontel {

// Stores handed back once their contents are used, for the next regions: each new one would grow
// a thread's heap or map memory that the system must then take back from every thread. A store
// taken comes as it was given, contents and all; none left gives a new one.
template <typename Store>
class Spares {
 public:
  Store take() {
    const std::lock_guard lock(mutex_);
    if (spares_.empty()) return Store();
    Store spare = std::move(spares_.back());
    spares_.pop_back();
    return spare;
  }
  void give(Store&& spare) {
    const std::lock_guard lock(mutex_);
    spares_.push_back(std::move(spare));
  }

 private:
  std::mutex mutex_;
  std::vector<Store> spares_;
};

}  // namespace brontel
