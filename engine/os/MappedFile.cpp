#include "os/MappedFile.h"

namespace brontel {

MappedFile::MappedFile(const std::string& path) {
  InputFile file(path, InputFile::Accept::Anything);
  if (file.regular() && file.size() > 0 && map(file)) return;
  readWhole(file);
}

MappedFile::MappedFile(InputFile& file) {
  if (file.regular() && file.size() > 0 && map(file)) return;
  readWhole(file);
}

MappedFile::~MappedFile() { unmap(); }

void MappedFile::readWhole(InputFile& file) {
  copy_.resize(static_cast<std::size_t>(file.size()));
  std::size_t filled = 0;
  for (std::size_t got = 1; got > 0 && filled < copy_.size(); filled += got)
    got = file.read(copy_.data() + filled, copy_.size() - filled);
  copy_.resize(filled);
  // A file that grew since, or one of unknown size (a pipe), is read on to its end.
  std::uint8_t more[1 << 16];
  for (std::size_t got = file.read(more, sizeof more); got > 0; got = file.read(more, sizeof more))
    copy_.insert(copy_.end(), more, more + got);
  bytes_ = copy_;
}

}  // namespace brontel
