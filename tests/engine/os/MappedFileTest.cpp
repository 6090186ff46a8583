#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "os/MappedFile.h"
#include "stream/FileFailure.h"

#ifndef _WIN32
#  include <fcntl.h>
#  include <sys/mman.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace brontel {
namespace {

using testing::TempDir;

std::string textOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

#ifdef __linux__
// The pages of this process in memory now, as the kernel counts them.
long residentPages() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident;
}
#endif

// What release() lets go is read again the same, and its memory goes back: a large file read
// whole and released takes no more memory than before it was read.
TEST(MappedFile, ReleasedBytesReadTheSameAndTheirMemoryGoes) {
  TempDir dir;
  const std::string bytes = testing::randomBytes(16 << 20);
  const MappedFile file(dir.write("image.bin", bytes));
  ASSERT_EQ(file.bytes().size(), bytes.size());
#ifdef __linux__
  const long before = residentPages();
#endif
  // Compared in place: a copy would take memory of its own, which a sanitizer keeps after use.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.bytes().begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  // Parts that begin and end inside pages, as tables do.
  for (std::size_t at = 0; at < bytes.size(); at += 100'003)
    file.release(file.bytes().subspan(at, std::min<std::size_t>(100'003, bytes.size() - at)));
#ifdef __linux__
  const long pageBytes = ::sysconf(_SC_PAGESIZE);
  EXPECT_LT((residentPages() - before) * pageBytes, 1 << 20);
#endif
  EXPECT_EQ(textOf(file.bytes()), bytes);
}

// Memory that is not the file's is never let go: a copy of it stays intact, whether it lies
// below the mapping or above it (made before it, as the system maps downwards).
TEST(MappedFile, ReleaseLeavesOtherMemoryAlone) {
  TempDir dir;
  const std::string bytes = testing::randomBytes(1 << 20, 7);
  const std::vector<std::vector<std::uint8_t>> before(4, {bytes.begin(), bytes.end()});
  const MappedFile file(dir.write("image.bin", bytes));
  const std::vector<std::uint8_t> copy(file.bytes().begin(), file.bytes().end());
  file.release(copy);
  EXPECT_EQ(textOf(copy), bytes);
  for (const std::vector<std::uint8_t>& other : before) {
    file.release(other);
    EXPECT_EQ(textOf(other), bytes);
  }
#ifndef _WIN32
  // Memory asked for right above the mapping, where the allocator's may not lie.
  const std::size_t size = 1 << 20;
  auto* above = static_cast<std::uint8_t*>(
      ::mmap(const_cast<std::uint8_t*>(file.bytes().data()) + (8 << 20), size,
             PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(above, MAP_FAILED);
  std::fill(above, above + size, std::uint8_t{0xAB});
  file.release({above, size});
  EXPECT_EQ(std::count(above, above + size, std::uint8_t{0xAB}), static_cast<long>(size))
      << "memory above the mapping was let go";
  ::munmap(above, size);
#endif
  file.release(file.bytes().subspan(1));  // runs to the end: fine
  EXPECT_EQ(textOf(file.bytes()), bytes);
}

// An empty file and a pipe are read whole; a missing file fails as opening it does.
TEST(MappedFile, AnythingElseIsReadWhole) {
  TempDir dir;
  EXPECT_TRUE(MappedFile(dir.write("empty.bin", "")).bytes().empty());
  EXPECT_THROW(MappedFile(dir.file("missing.bin")), FileFailure);
#ifndef _WIN32
  const std::string fifo = dir.file("pipe.bin");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string bytes = testing::randomBytes(300'000, 3);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    for (std::size_t at = 0; at < bytes.size(); at += 70'000) {
      const std::size_t part = std::min<std::size_t>(70'000, bytes.size() - at);
      ASSERT_EQ(::write(fd, bytes.data() + at, part), static_cast<ssize_t>(part));
    }
    ::close(fd);
  });
  const MappedFile piped(fifo);
  writer.join();
  EXPECT_EQ(textOf(piped.bytes()), bytes);
  piped.release(piped.bytes());
  EXPECT_EQ(textOf(piped.bytes()), bytes);
  // Bytes already in memory are their own copy.
  std::vector<std::uint8_t> buffer;
  const auto part = piped.bytes().subspan(1000, 5000);
  EXPECT_EQ(piped.copy(part, buffer).data(), part.data());
  EXPECT_TRUE(buffer.empty());
#endif
}

// A copy of a mapped file's part is read from the file, into the buffer and not the mapping,
// from several threads at once; one from a file cut short since it was mapped is a failure,
// where reading the mapping there would end the program.
TEST(MappedFile, CopiesAreReadFromTheFile) {
  TempDir dir;
  const std::string bytes = testing::randomBytes(3 << 20, 11);
  const std::string path = dir.write("image.hex", bytes);
  const MappedFile file(path);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      std::vector<std::uint8_t> buffer;
      for (std::size_t at = t * 7919; at < bytes.size(); at += 300'007) {
        const auto part =
            file.bytes().subspan(at, std::min<std::size_t>(70'001, bytes.size() - at));
        const auto copied = file.copy(part, buffer);
        EXPECT_EQ(copied.data(), buffer.data());
        EXPECT_EQ(textOf(copied), bytes.substr(at, part.size()));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<std::uint8_t> buffer;
  EXPECT_TRUE(file.copy({}, buffer).empty());
#ifndef _WIN32  // Windows refuses to cut a mapped file short
  std::filesystem::resize_file(path, 1 << 20);
  try {
    file.copy(file.bytes().subspan((1 << 20) - 10, 20), buffer);
    ADD_FAILURE() << "a copy past the file's end";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.code(), make_error_code(FileRefusal::EndedEarly));
    EXPECT_EQ(failure.path(), path);
  }
  EXPECT_EQ(textOf(file.copy(file.bytes().subspan(5, 10), buffer)), bytes.substr(5, 10));
#endif
}

}  // namespace
}  // namespace brontel
