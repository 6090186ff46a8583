// XXH3's AVX2 loop, built for processors that have it; AssetDigest asks the processor first.
#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_AVX2
#include <xxhash.h>

#include <cstddef>

namespace brontel {

void xxh3UpdateAvx2(XXH3_state_t* state, const void* data, std::size_t size) {
  XXH3_64bits_update(state, data, size);
}

}  // namespace brontel
