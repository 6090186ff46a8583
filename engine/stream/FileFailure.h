#pragma once

#include <string>
#include <system_error>
#include <type_traits>

namespace brontel {

// Which step on a file failed.
enum class FileOperation { Open, Create, Read, Write };

// What the file and stream layers themselves refuse, though the system would allow it.
enum class FileRefusal {
  NotRegular = 1,  // a pipe or a device where only a file on a disk will do
  EndedEarly,      // a source that ends before the size it gave at its opening
};

const std::error_category& refusalCategory() noexcept;
std::error_code make_error_code(FileRefusal refusal) noexcept;

// A file operation that failed: which, on which file, and the error, the system's (os/) or a
// refusal. The words that people read are the layer above's; what() is only the path and the
// error's own text.
class FileFailure : public std::system_error {
 public:
  FileFailure(FileOperation operation, const std::string& path, std::error_code code)
      : std::system_error(code, path), operation_(operation), path_(path) {}

  FileOperation operation() const noexcept { return operation_; }
  const std::string& path() const noexcept { return path_; }

 private:
  FileOperation operation_;
  std::string path_;
};

}  // namespace brontel

template <>
struct std::is_error_code_enum<brontel::FileRefusal> : std::true_type {};
