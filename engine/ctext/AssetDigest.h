#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace brontel {

// The XXH3 64-bit digest of an asset's bytes, fed piece by piece. The forms that leave the bytes
// in the asset file write it into the C text, so that a build cache keyed on that text sees
// every change of the asset, also one that keeps its size.
class AssetDigest {
 public:
  AssetDigest();
  ~AssetDigest();
  AssetDigest(const AssetDigest&) = delete;
  AssetDigest& operator=(const AssetDigest&) = delete;

  void add(std::span<const std::uint8_t> bytes);
  // 16 lower-case hex digits, with no "0x" before them: the C-to-binary direction would read
  // that as a byte.
  std::string hex() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brontel
