#include "kit/Launcher.h"

#include <utility>

namespace kit {
namespace {
LaunchHandler& Handler() {
  static LaunchHandler h;
  return h;
}
}  // namespace

BOOL Launch(SHELLEXECUTEINFOA& info) {
  if (Handler()) return Handler()(info);
  return ::ShellExecuteExA(&info);
}

LaunchHandler SetLaunchHandler(LaunchHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace kit
