#include "kit/Module.h"

namespace kit {
namespace {
HINSTANCE g_resourceModule = nullptr;
}

HINSTANCE ResourceModule() {
  return g_resourceModule ? g_resourceModule : ::GetModuleHandleA(nullptr);
}

void SetResourceModule(HINSTANCE module) {
  g_resourceModule = module;
}

BOOL InitExtensionModule(HINSTANCE module) {
  SetResourceModule(module);
  return TRUE;
}

void TermExtensionModule() {
  g_resourceModule = nullptr;
}

HRESULT DllCanUnloadLibrary() {
  return S_OK;
}

}  // namespace kit
