/*
 * Saves a listing or held bytes through a ReplacingFile, with commit() last, so that an exception
 * before it leaves the target as it was.
 */
#include "SaveResults.h"

#include "FileError.h"
#include "ctext/CTextWriter.h"
#include "os/ReplacingFile.h"

namespace brontel {

void SaveListing(const Listing& listing, const std::string& path) {
  ReplacingFile target(path);
  CTextWriter writer(target);
  writer.write(listing);
  writer.flush();
  target.commit();
}

void SaveHeldBytes(HeldBytes& held, const std::string& path) {
  if (!held.present()) throw FileError::nothingToSave();
  ReplacingFile target(path);
  held.stream().writeTo(target);
  target.commit();
  // Follows commit(), so a failed save can be repeated.
  held.release();
}

}  // namespace brontel
