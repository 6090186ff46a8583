#pragma once

#include <string>

#include "ctext/HeldBytes.h"
#include "ctext/Listing.h"

namespace brontel {

// Writes every listing line followed by CR LF. The target is replaced only once everything is
// written; on any failure it stays as it was. The listing is not changed.
void SaveListing(const Listing& listing, const std::string& path);

// Writes the held bytes in order, the same safe way, then releases them. Without held bytes it
// throws FileError::nothingToSave and leaves the target alone; on failure they stay held.
void SaveHeldBytes(HeldBytes& held, const std::string& path);

}  // namespace brontel
