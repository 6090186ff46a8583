#pragma once

#include <string>

#include "CTextWriter.h"
#include "LineStore.h"
#include "os/ReplacingFile.h"

namespace brontel::testing {

// Saves plain lines as the window saves its listing: each with CR LF, replacing the file whole.
inline void SaveListing(const LineStore& lines, const std::string& path) {
  ReplacingFile target(path);
  CTextWriter writer(target);
  writer.write(lines);
  writer.flush();
  target.commit();
}

}  // namespace brontel::testing
