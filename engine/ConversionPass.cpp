/*
 * Runs one sweep over a source: it works out the names, resets the outputs, then lets the sweep
 * pull the bytes through a SourceReader and fill the listing. The overload that takes only a path
 * opens the file and hands over to the other.
 */
#include "ConversionPass.h"

#include "os/InputFile.h"
#include "stream/ProgressPacer.h"
#include "stream/SourceReader.h"

namespace brontel {

namespace {

// Shows the listing again however the sweep ends.
class ShowOnExit {
 public:
  explicit ShowOnExit(LineSink& listing) : listing_(listing) {}
  ~ShowOnExit() { listing_.show(); }
  ShowOnExit(const ShowOnExit&) = delete;
  ShowOnExit& operator=(const ShowOnExit&) = delete;

 private:
  LineSink& listing_;
};

}  // namespace

void ConversionPass(const std::string& path, Sweep& sweep, std::string_view arrayName,
                    const PassOutputs& outputs, const PathRules& rules) {
  InputFile source(path);
  ConversionPass(path, source, source.size(), sweep, arrayName, outputs, rules);
}

void ConversionPass(std::string_view path, ByteSource& source, std::uint64_t size, Sweep& sweep,
                    std::string_view arrayName, const PassOutputs& outputs,
                    const PathRules& rules) {
  const std::string extension = rules.sourceExtension(path);
  const std::string displayName = rules.displayName(path);
  outputs.progress.setPosition(0);
  outputs.preview.clear();
  outputs.listing.clear();
  outputs.listing.hide();
  {
    // Declared first, so it is destroyed last: the listing is shown only after the reader and the
    // pacer are gone, also when the sweep throws.
    ShowOnExit show(outputs.listing);
    ProgressPacer pacer(outputs.progress);
    SourceReader reader(source, size, outputs.preview, pacer, path);
    sweep.run({reader, extension, displayName, arrayName, outputs.listing, pacer});
    // Reached only when the sweep succeeds; after an exception the progress stays where it was.
    outputs.progress.setPosition(outputs.progress.maximum());
  }
}

}  // namespace brontel
