#pragma once

#include "os/NativeHandle.h"

namespace brontel::os {

inline int descriptorOf(NativeHandle handle) { return static_cast<int>(handle.value); }
// A descriptor below 0, as a failed open returns, is no file.
inline NativeHandle nativeOf(int descriptor) {
  return {descriptor < 0 ? NativeHandle::kNone : descriptor};
}

}  // namespace brontel::os
