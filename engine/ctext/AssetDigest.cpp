/*
 * Streams bytes into an XXH3 state and prints the digest as hex; how the bytes are split over
 * add() calls does not change it.
 */
#include "ctext/AssetDigest.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace brontel {

#if defined(BRONTEL_XXH3_AVX2)
// The same digest, computed with AVX2 where the processor has it (AssetDigestAvx2.cpp).
void xxh3UpdateAvx2(XXH3_state_t* state, const void* data, std::size_t size);
#endif

struct AssetDigest::State {
  XXH3_state_t xxh3;
};

AssetDigest::AssetDigest() : state_(std::make_unique<State>()) { XXH3_64bits_reset(&state_->xxh3); }

// Defined here because unique_ptr needs the complete State to delete it.
AssetDigest::~AssetDigest() = default;

void AssetDigest::add(std::span<const std::uint8_t> bytes) {
#if defined(BRONTEL_XXH3_AVX2)
  // The processor is asked once, on the first call.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    xxh3UpdateAvx2(&state_->xxh3, bytes.data(), bytes.size());
    return;
  }
#endif
  XXH3_64bits_update(&state_->xxh3, bytes.data(), bytes.size());
}

std::string AssetDigest::hex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint64_t value = XXH3_64bits_digest(&state_->xxh3);
  std::string text(16, '0');
  // Fills from the right, lowest four bits first: 0x1F gives fourteen zeros, then "1f".
  for (std::size_t i = 16; i-- > 0; value >>= 4) text[i] = kDigits[value & 15];
  return text;
}

}  // namespace brontel
