/*
 * Converts between HANDLE and NativeHandle by plain casts; the handle is not duplicated, so
 * closing either form closes both.
 */
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "os/NativeHandle.h"

namespace brontel::os {

// NativeHandle::kNone is INVALID_HANDLE_VALUE.
inline HANDLE handleOf(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle.value); }
inline NativeHandle nativeOf(HANDLE handle) { return {reinterpret_cast<std::intptr_t>(handle)}; }

}  // namespace brontel::os
