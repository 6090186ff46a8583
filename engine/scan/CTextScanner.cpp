/*
 * Drives one fresh sweep over the source, chunk by chunk, and keeps its results for later queries.
 */
#include "scan/CTextScanner.h"

#include "scan/CTextSweep.h"

namespace brontel {

void CTextScanner::run(const SweepContext& context) {
  found_ = 0;
  utf16_ = false;
  context.pacer.start(context.source.expectedSize());
  CTextSweep sweep(out_, context.listing, name_);
  bool first = true;
  for (auto chunk = context.source.next(); !chunk.empty(); chunk = context.source.next()) {
    if (first) utf16_ = CTextSweep::startsWithUtf16Mark(chunk);
    first = false;
    sweep.take(chunk);
  }
  sweep.finish();
  // An error thrown by the sweep leaves the 0 set above.
  found_ = sweep.found();
}

}  // namespace brontel
