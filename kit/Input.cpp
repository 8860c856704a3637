/*
 * Passes input records to a handler kept in a function-local static, built on first use, or to
 * ::SendInput while it is empty.
 */
#include "kit/Input.h"

#include <utility>

namespace kit {
namespace {
InputHandler& Handler() {
  static InputHandler handler;
  return handler;
}
}  // namespace

UINT SendInputRecords(UINT count, INPUT* inputs, int size) {
  if (Handler()) return Handler()(count, inputs, size);
  return ::SendInput(count, inputs, size);
}

InputHandler SetInputHandler(InputHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace kit
