#pragma once

#include <string>
#include <system_error>
#include <type_traits>

namespace brontel::os {

// Which step on a file the system refused.
enum class FileOperation { Open, Create, Read, Write };

// What this layer itself refuses, though the system would allow it.
enum class FileRefusal {
  NotRegular = 1,  // a pipe or a device where only a file on a disk will do
};

const std::error_category& refusalCategory() noexcept;
std::error_code make_error_code(FileRefusal refusal) noexcept;

// The error of the last failed system call (errno, or Windows' last error), in the category
// whose message() is the system's own text for it.
std::error_code lastSystemError() noexcept;
// A system error number of this platform (an errno value, or a Windows error code) as above.
std::error_code systemError(int code) noexcept;

// A file operation that failed: which, on which file, and the system's error. The words that
// people read are the layer above's; what() is only the path and the system's text.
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

}  // namespace brontel::os

template <>
struct std::is_error_code_enum<brontel::os::FileRefusal> : std::true_type {};
