#pragma once

#include <cstdint>

namespace brontel {

// An open file as the system knows it, opaque outside the platform's own folder: a descriptor
// in os/posix, a HANDLE in os/windows (PosixHandle.h and WindowsHandle.h convert), held in an
// integer wide enough for either. kNone, -1, is no file on both.
struct NativeHandle {
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t value = kNone;
  friend bool operator==(NativeHandle, NativeHandle) = default;
};

}  // namespace brontel
