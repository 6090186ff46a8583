#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

namespace brontel {

// A text held whole in memory, cut after line ends into regions of about `size` bytes, and the
// work of each region done ahead in a few threads, at most `ahead` regions beyond the one taken
// last, so that what is held stays little whatever the text's size. The reader takes the
// results in order. A region is cut only when it is first asked for, so that no part of a mapped
// text is read before its region's turn comes near: each cut reads where it falls.
template <typename Result>
class RegionsAhead {
 public:
  using Work = std::function<Result(std::size_t index, std::span<const std::uint8_t> region)>;

  // Where the region that begins at `at` ends: after the first line end from `at + size` on,
  // or at the text's end.
  static std::size_t endOfRegion(std::span<const std::uint8_t> text, std::size_t at,
                                 std::size_t size) {
    const std::size_t end = at + std::min(size, text.size() - at);
    if (end == text.size()) return end;
    const void* newline = std::memchr(text.data() + end, '\n', text.size() - end);
    return newline
               ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(newline) - text.data()) +
                     1
               : text.size();
  }
  // How many threads a text has, for `most` at most.
  static std::size_t threadsFor(std::size_t most) {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, most);
  }

  // Works on the regions of `text` from `first` on.
  RegionsAhead(std::span<const std::uint8_t> text, std::size_t size, std::size_t first,
               std::size_t ahead, Work work)
      : text_(text),
        size_(std::max<std::size_t>(size, 1)),
        work_(std::move(work)),
        ahead_(ahead),
        // Every region but the last holds at least `size` bytes.
        most_(text.size() / size_ + 1),
        results_(most_),
        ready_(most_, false),
        failures_(most_),
        next_(first),
        taken_(first) {
    const std::size_t threads = std::min(ahead, most_ - std::min(first, most_));
    // One thread starts the others, so that the reader's own work begins at once.
    if (threads > 0) starter_ = std::thread([this, threads] { start(threads - 1); });
  }
  ~RegionsAhead() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    room_.notify_all();
    if (starter_.joinable()) starter_.join();
  }
  RegionsAhead(const RegionsAhead&) = delete;
  RegionsAhead& operator=(const RegionsAhead&) = delete;

  // Region `index`; none past the text's end.
  std::optional<std::span<const std::uint8_t>> region(std::size_t index) {
    const std::lock_guard lock(mutex_);
    return regionLocked(index);
  }
  // The result of region `index`, once it is done, or what its work threw; the regions before
  // it are no longer waited for.
  Result take(std::size_t index) {
    std::unique_lock lock(mutex_);
    taken_ = index;
    room_.notify_one();  // room for one more region ahead
    done_.wait(lock, [&] { return ready_[index]; });
    if (failures_[index]) std::rethrow_exception(failures_[index]);
    return std::move(results_[index]);
  }

 private:
  std::optional<std::span<const std::uint8_t>> regionLocked(std::size_t index) {
    while (regions_.size() <= index && cutAt_ < text_.size()) {
      const std::size_t end = endOfRegion(text_, cutAt_, size_);
      regions_.push_back(text_.subspan(cutAt_, end - cutAt_));
      cutAt_ = end;
    }
    if (index >= regions_.size()) return std::nullopt;
    return regions_[index];
  }

  // Starts up to `more` threads beside this one, as many as the system gives, works with them,
  // and waits for them.
  void start(std::size_t more) {
    std::vector<std::thread> threads;
    try {
      for (std::size_t i = 0; i < more; ++i) threads.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
      // Fewer threads do the same work.
    }
    run();
    for (std::thread& thread : threads) thread.join();
  }

  void run() {
    for (;;) {
      std::unique_lock lock(mutex_);
      room_.wait(lock, [&] { return stop_ || next_ <= taken_ + ahead_; });
      if (stop_) return;
      const auto region = regionLocked(next_);
      if (!region) return;
      const std::size_t index = next_++;
      lock.unlock();
      Result result{};
      std::exception_ptr failure;
      try {
        result = work_(index, *region);
      } catch (...) {
        failure = std::current_exception();  // the reader's, when it takes this region
      }
      lock.lock();
      results_[index] = std::move(result);
      failures_[index] = failure;
      ready_[index] = true;
      if (index == taken_) done_.notify_one();
    }
  }

  const std::span<const std::uint8_t> text_;
  const std::size_t size_;
  const Work work_;
  const std::size_t ahead_;
  const std::size_t most_;                              // regions at most
  std::vector<std::span<const std::uint8_t>> regions_;  // cut so far
  std::size_t cutAt_ = 0;                               // where the next region begins
  std::vector<Result> results_;
  std::vector<bool> ready_;
  std::vector<std::exception_ptr> failures_;
  std::size_t next_, taken_;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable room_;  // for the threads: a region may be worked on
  std::condition_variable done_;  // for the reader: the region it waits for is done
  std::thread starter_;
};

}  // namespace brontel
