/*
 * Builds a random temporary name in the target's own folder, and passes written bytes on to the
 * open file.
 */
#include "os/ReplacingFile.h"

#include <cstdint>
#include <random>

#include "os/OutputFile.h"
#include "os/TemporaryName.h"
#include "rules/PathRules.h"

namespace brontel {

namespace os {

std::string folderOf(const std::string& path) {
  return std::string(PathRules::native().folder(path));
}

std::string temporaryNameFor(const std::string& path) {
  static std::random_device device;
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = folderOf(path) + ".brontel-";
  std::uint64_t bits = (std::uint64_t{device()} << 32) | device();
  // Takes base-36 digits, lowest first: bits of 37 would give "bb" and then eight times "a".
  for (int i = 0; i < 10; ++i, bits /= 36) name += kLetters[bits % 36];
  return name;
}

}  // namespace os

void ReplacingFile::write(const char* data, std::size_t size) { file_->write(data, size); }

}  // namespace brontel
