#include "os/SystemError.h"

#include <cerrno>

namespace brontel::os {

std::error_code lastSystemError() noexcept { return systemError(errno); }

// errno values are the generic category's: its message() is strerror's text.
std::error_code systemError(int code) noexcept { return {code, std::generic_category()}; }

}  // namespace brontel::os
