#pragma once
// Runs the body of a COM method or an export: nothing thrown may unwind into the caller,
// which is the IDE or the system, so any exception becomes E_UNEXPECTED.
#include <windows.h>

namespace kit {

template <typename F>
HRESULT Guarded(F body) noexcept {
  try {
    return body();
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace kit
