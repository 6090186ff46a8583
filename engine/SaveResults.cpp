#include "SaveResults.h"

#include "FileError.h"
#include "LineFileWriter.h"
#include "os/ReplacingFile.h"

namespace brontel {

void SaveListing(const LineStore& listing, const std::string& path) {
  ReplacingFile target(path);
  LineFileWriter writer(target);
  for (std::size_t i = 0; i < listing.size(); ++i) writer.append(listing.line(i));
  writer.flush();
  target.commit();
}

void SaveHeldBytes(HeldBytes& held, const std::string& path) {
  if (!held.present()) throw FileError::nothingToSave();
  ReplacingFile target(path);
  held.stream().writeTo(target);
  target.commit();
  held.release();
}

}  // namespace brontel
