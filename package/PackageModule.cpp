/*
 * Keeps one instance handle, null until DllMain stores it at process attach.
 */
#include "package/PackageModule.h"

namespace package {
namespace {
HINSTANCE g_instance = nullptr;
}
HINSTANCE PackageInstance() {
  return g_instance;
}
void SetPackageInstance(HINSTANCE instance) {
  g_instance = instance;
}
}  // namespace package
