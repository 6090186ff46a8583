#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "os/ThreadPlacement.h"
#include "stream/PartCopy.h"

namespace brontel {

// What ends a line where a region may end.
enum class LineEnds {
  Lf,      // an LF only
  LfOrCr,  // a CR as well, as in a text whose lines end with CR alone
};

// A text held whole in memory, cut after line ends into regions of about `size` bytes, and the
// work of each region done ahead in a few threads, at most `ahead` regions beyond the one taken
// last, so that what is held stays little whatever the text's size. The reader takes the
// results in order, and works on a region itself where no thread has begun it, as while the
// threads start. A region is cut only when it is first asked for, so that no part of a mapped
// text is read before its region's turn comes near: each cut reads where it falls, through
// `copy` where one is given.
template <typename Result>
class RegionsAhead {
 public:
  using Work = std::function<Result(std::size_t index, std::span<const std::uint8_t> region)>;

  // How many threads a text has, for `most` at most.
  static std::size_t threadsFor(std::size_t most) {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, most);
  }

  // Works on the regions of `text` from `first` on.
  RegionsAhead(std::span<const std::uint8_t> text, std::size_t size, std::size_t first,
               std::size_t ahead, Work work, PartCopy copy = {}, LineEnds ends = LineEnds::Lf)
      : text_(text),
        size_(std::max<std::size_t>(size, 1)),
        ends_(ends),
        work_(std::move(work)),
        copy_(std::move(copy)),
        ahead_(ahead),
        // Every region but the last holds at least `size` bytes.
        most_(text.size() / size_ + 1),
        results_(most_),
        ready_(std::make_unique<std::atomic<bool>[]>(most_)),
        failures_(most_),
        regions_(most_),
        next_(first),
        taken_(first) {
    const std::size_t threads = std::min(ahead, most_ - std::min(first, most_));
    // One thread starts the others, so that the reader's own work begins at once. Where the
    // system gives none, the reader works on every region itself.
    try {
      if (threads > 0) spawn(threads - 1);
    } catch (const std::system_error&) {
    }
  }
  ~RegionsAhead() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    room_.notify_all();
    awaitUntil([&] { return running_.load(std::memory_order_acquire) == 0; });
    const std::lock_guard lock(mutex_);  // the last thread has let go of it
  }
  RegionsAhead(const RegionsAhead&) = delete;
  RegionsAhead& operator=(const RegionsAhead&) = delete;

  // Region `index`; none past the text's end. Throws what a copy for a cut before it threw.
  std::optional<std::span<const std::uint8_t>> region(std::size_t index) {
    const auto found = regionAt(index);
    if (!found) {
      const std::lock_guard lock(cutMutex_);
      if (cutFailure_) std::rethrow_exception(cutFailure_);
    }
    return found;
  }
  // The result of region `index`, which region() gave, or what its work threw: worked on here
  // where no thread has begun it, else once it is done. The regions before it are no longer
  // waited for.
  Result take(std::size_t index) {
    bool own = false;
    {
      const std::lock_guard lock(mutex_);
      taken_.store(index, std::memory_order_release);
      own = index >= next_;
      if (own) next_ = index + 1;
    }
    room_.notify_one();  // room for one more region ahead
    if (own) return work_(index, *regionAt(index));
    awaitUntil([&] { return ready_[index].load(std::memory_order_acquire); });
    const std::lock_guard lock(mutex_);
    if (failures_[index]) std::rethrow_exception(failures_[index]);
    return std::move(results_[index]);
  }

 private:
  // How long the reader looks for a region's end before it sleeps: a region takes about as long,
  // and a thread put to sleep can take longer than that to wake, on a virtual machine above all.
  static constexpr std::chrono::microseconds kSpin{500};

  // Waits for `holds` to hold, which the threads make true under the lock and tell on `done_`.
  template <typename Holds>
  void awaitUntil(Holds holds) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    while (!holds()) {
      if (std::chrono::steady_clock::now() >= until) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, holds);
        return;
      }
      std::this_thread::yield();
    }
  }

  // Region `index`, cut where it is first asked for. The cuts have a lock of their own, since
  // each reads the text: the work's lock is never held while the text is read.
  std::optional<std::span<const std::uint8_t>> regionAt(std::size_t index) {
    if (index < cut_.load(std::memory_order_acquire)) return regions_[index];
    const std::lock_guard lock(cutMutex_);
    std::size_t cut = cut_.load(std::memory_order_relaxed);
    try {
      while (cut <= index && cutAt_ < text_.size()) {
        const std::size_t end = endOfRegion(cutAt_);
        regions_[cut] = text_.subspan(cutAt_, end - cutAt_);
        cutAt_ = end;
        cut_.store(++cut, std::memory_order_release);
      }
    } catch (...) {
      // No region after it: the threads end, and the reader is told where it asks for one.
      cutFailure_ = std::current_exception();
      cutAt_ = text_.size();
    }
    if (cutAt_ == text_.size()) cutAll_.store(true, std::memory_order_release);
    if (index >= cut) return std::nullopt;
    return regions_[index];
  }
  // Where the region that begins at `at` ends: after the first line end from `at + size` on, or
  // at the text's end. The text is read a few pages at a time, through `copy_` where given.
  std::size_t endOfRegion(std::size_t at) {
    constexpr std::size_t kWindow = 4096;
    for (std::size_t from = at + std::min(size_, text_.size() - at); from < text_.size();
         from += kWindow) {
      const auto window = text_.subspan(from, std::min(kWindow, text_.size() - from));
      const auto bytes = copy_ ? copy_(window, cutBuffer_) : window;
      if (const auto end = afterLineEnd(bytes)) return from + *end;
    }
    return text_.size();
  }
  // Where the first line in `bytes` ends, past its line end; none where no line ends.
  std::optional<std::size_t> afterLineEnd(std::span<const std::uint8_t> bytes) const {
    const std::uint8_t* end = nullptr;
    if (ends_ == LineEnds::Lf) {
      end = static_cast<const std::uint8_t*>(std::memchr(bytes.data(), '\n', bytes.size()));
    } else {
      const auto found = std::find_if(bytes.begin(), bytes.end(),
                                      [](std::uint8_t c) { return c == '\n' || c == '\r'; });
      if (found != bytes.end()) end = &*found;
    }
    if (!end) return std::nullopt;
    return static_cast<std::size_t>(end - bytes.data()) + 1;
  }

  // A thread that starts `others` beside itself and works on regions with them. Threads are
  // counted, not joined: a thread that waits for another's end sleeps, and may wake long after.
  void spawn(std::size_t others) {
    {
      const std::lock_guard lock(mutex_);
      running_.fetch_add(1, std::memory_order_relaxed);
    }
    try {
      std::thread thread([this, others] {
        ThreadPlacement::runAnywhere();
        work(others);
      });
      // Its maker goes on to work, or to make the next thread, at once.
      ThreadPlacement::startAway(thread);
      thread.detach();
    } catch (...) {
      end();
      throw;
    }
  }
  void work(std::size_t others) {
    try {
      // A thread made once no region is left to begin would only end again.
      for (std::size_t i = 0; i < others && unclaimed(); ++i) spawn(0);
    } catch (...) {
      // Fewer threads do the same work.
    }
    run();
    end();
  }
  bool unclaimed() {
    std::size_t next = 0;
    {
      const std::lock_guard lock(mutex_);
      if (stop_) return false;
      next = next_;
    }
    return regionAt(next).has_value();
  }
  // The last that a thread does with this object.
  void end() {
    const std::lock_guard lock(mutex_);
    running_.fetch_sub(1, std::memory_order_release);
    done_.notify_all();
  }

  void run() {
    for (std::optional<std::size_t> index; (index = claim());) {
      const std::span<const std::uint8_t> region = *regionAt(*index);
      Result result{};
      std::exception_ptr failure;
      try {
        result = work_(*index, region);
      } catch (...) {
        failure = std::current_exception();  // the reader's, when it takes this region
      }
      const std::lock_guard lock(mutex_);
      results_[*index] = std::move(result);
      failures_[*index] = failure;
      ready_[*index].store(true, std::memory_order_release);
      if (*index == taken_) done_.notify_one();
    }
  }
  // The next region for a thread, once there is room for it; none once the work stops or no
  // region is left, rather than wait for room.
  std::optional<std::size_t> claim() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stop_) return std::nullopt;
      const std::size_t next = next_;
      // The region after it is cut first, so that the thread that takes the last region knows
      // it; outside the lock, since a cut reads the text.
      if (next + 1 >= cut_.load(std::memory_order_acquire) &&
          !cutAll_.load(std::memory_order_acquire)) {
        lock.unlock();
        regionAt(next + 1);
        lock.lock();
        continue;
      }
      if (next >= cut_.load(std::memory_order_acquire)) return std::nullopt;
      if (next > taken_ + ahead_) {
        // Looked for before it sleeps, like the reader's own waits: the reader takes a region
        // about as often as a thread wakes, and tells only a thread that sleeps.
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + kSpin;
        while (next > taken_.load(std::memory_order_acquire) + ahead_ &&
               std::chrono::steady_clock::now() < until)
          std::this_thread::yield();
        lock.lock();
        if (next > taken_ + ahead_ && !stop_) room_.wait(lock);
        continue;
      }
      ++next_;
      // None left: the threads that wait for room end.
      if (next_ >= cut_.load(std::memory_order_acquire)) room_.notify_all();
      return next;
    }
  }

  const std::span<const std::uint8_t> text_;
  const std::size_t size_;
  const LineEnds ends_;
  const Work work_;
  const PartCopy copy_;
  const std::size_t ahead_;
  const std::size_t most_;  // regions at most
  std::vector<Result> results_;
  const std::unique_ptr<std::atomic<bool>[]> ready_;
  std::vector<std::exception_ptr> failures_;
  // The cuts, under cutMutex_, and the regions: the first cut_ of them are cut.
  std::mutex cutMutex_;
  std::vector<std::uint8_t> cutBuffer_;
  std::exception_ptr cutFailure_;
  std::size_t cutAt_ = 0;  // where the next region begins
  std::vector<std::span<const std::uint8_t>> regions_;
  std::atomic<std::size_t> cut_ = 0;
  std::atomic<bool> cutAll_ = false;  // no region after the first cut_
  std::size_t next_;
  std::atomic<std::size_t> taken_;  // written under the lock, and read without it too
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable room_;          // for the threads: a region may be worked on
  std::condition_variable done_;          // for the reader: the region it waits for is done
  std::atomic<std::size_t> running_ = 0;  // threads not yet ended
};

}  // namespace brontel
