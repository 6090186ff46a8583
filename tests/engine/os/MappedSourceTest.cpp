#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "os/InputFile.h"
#include "os/MappedSource.h"

#ifdef __linux__
#  include <unistd.h>
#endif

namespace brontel {
namespace {

#ifdef __linux__
long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}
#endif

// A file several times the helper's reach, read in views and by read(): the same bytes in
// order, and the memory of what was read goes back as the reader moves on.
TEST(MappedSource, ViewsGiveTheFileInOrderWithinBoundedMemory) {
  testing::TempDir dir;
  const std::string bytes = testing::randomBytes(5 * MappedSource::kAhead + 12345);
  const std::string path = dir.write("text.c", bytes);
  for (const bool views : {true, false}) {
    SCOPED_TRACE(views ? "views" : "read");
    InputFile file(path);
    MappedSource source(file);
    ASSERT_TRUE(source.hasViews());
    EXPECT_EQ(source.size(), bytes.size());
#ifdef __linux__
    const long before = residentBytes();
    long peak = 0;
#endif
    std::size_t at = 0;
    bool same = true;
    std::string buffer(1 << 20, '\0');
    for (;;) {
      const std::size_t most = 1'000'003;  // pieces that end inside pages
      std::span<const std::uint8_t> piece = views ? source.view(most) : std::span<const std::uint8_t>();
      if (!views) {
        const std::size_t got =
            source.read(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
        piece = {reinterpret_cast<const std::uint8_t*>(buffer.data()), got};
      }
      if (piece.empty()) break;
      same = same && std::equal(piece.begin(), piece.end(), bytes.begin() + static_cast<long>(at),
                                [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
      at += piece.size();
#ifdef __linux__
      peak = std::max(peak, residentBytes() - before);
#endif
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(at, bytes.size());
#ifdef __linux__
    // The reach ahead, the piece in use and a block behind, with room for the system's own.
    EXPECT_LT(peak, static_cast<long>(MappedSource::kAhead) + (8 << 20)) << peak;
#endif
  }
}

}  // namespace
}  // namespace brontel
