#pragma once

#include <system_error>

namespace brontel::os {

// The error of the last failed system call (errno, or Windows' last error), in the category
// whose message() is the system's own text for it.
std::error_code lastSystemError() noexcept;
// A system error number of this platform (an errno value, or a Windows error code) as above.
std::error_code systemError(int code) noexcept;

}  // namespace brontel::os
