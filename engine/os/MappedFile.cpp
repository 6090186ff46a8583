#include "os/MappedFile.h"

#include <utility>

namespace brontel {

MappedFile::MappedFile(const std::string& path)
    : MappedFile(InputFile(path, InputFile::Accept::Anything)) {}

MappedFile::MappedFile(InputFile&& file) {
  if (file.regular() && file.size() > 0 && map(file)) {
    source_ = &file_.emplace(std::move(file));
    return;
  }
  readWhole(file);
}

MappedFile::MappedFile(InputFile& file) {
  if (file.regular() && file.size() > 0 && map(file)) {
    source_ = &file;
    return;
  }
  readWhole(file);
}

MappedFile::~MappedFile() { unmap(); }

std::span<const std::uint8_t> MappedFile::copy(std::span<const std::uint8_t> part,
                                               std::vector<std::uint8_t>& buffer) const {
  if (!source_ || !mapsAll(part)) return part;
  // Room in whole blocks, so that parts a little longer than the last need no new buffer.
  constexpr std::size_t kBlock = 64 * 1024;
  if (buffer.size() < part.size()) {
    buffer.clear();
    buffer.shrink_to_fit();
    buffer.resize((part.size() + kBlock - 1) / kBlock * kBlock);
  }
  source_->readAt(static_cast<std::uint64_t>(part.data() - bytes_.data()), buffer.data(),
                  part.size());
  return std::span(buffer.data(), part.size());
}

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
