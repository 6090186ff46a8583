// The XXH3-64 digest of an asset: the published value of no bytes, and the same digest for
// the same bytes in any pieces, whichever loop the processor takes.
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "ctext/AssetDigest.h"

namespace brontel {
namespace {

std::string digestOf(const std::string& bytes, std::size_t piece) {
  AssetDigest digest;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::size_t n = std::min(piece, bytes.size() - at);
    digest.add({reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n});
  }
  return digest.hex();
}

TEST(AssetDigest, KnownValueAndAnyPieces) {
  EXPECT_EQ(AssetDigest().hex(), "2d06800538d394c2");  // XXH3-64 of nothing
  const std::string bytes = testing::randomBytes(100000, 3);
  const std::string whole = digestOf(bytes, bytes.size());
  for (const std::size_t piece : {1, 7, 64, 4096, 65537}) EXPECT_EQ(digestOf(bytes, piece), whole);
  std::string changed = bytes;
  changed[50000] ^= 1;
  EXPECT_NE(digestOf(changed, 4096), whole);
}

}  // namespace
}  // namespace brontel
