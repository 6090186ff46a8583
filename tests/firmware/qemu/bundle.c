// Walks the bundle's index: every asset's CRC-32 in flash against the index's, and NAME_find of
// every path. Reports the count and how many hold.
#include <stddef.h>
#include <stdint.h>

#include "ui.h"
#include "report.h"

int main(void) {
  uint32_t holding = 0;
  for (size_t i = 0; i < ui_COUNT; ++i) {
    const BrontelAsset* asset = &ui_Index[i];
    if (zlib_crc32(asset->data, asset->size) == asset->crc32 && ui_find(asset->path) == asset)
      ++holding;
  }
  static const char* const names[] = {"assets", "hold", "missing"};
  const uint32_t values[] = {ui_COUNT, holding, ui_find("no/such/asset") == NULL};
  report(names, values, 3);
}
