/*
 * Loads DLLs from a folder and calls their exported entry points. LoadAll collects the file names,
 * sorts them, and adds a package to packages_ once its InitPackage was called; ExitAll empties
 * that list from the back. The order of packages_ is thus the load order, and teardown is its
 * reverse.
 */
#include "host/PackageLoader.h"

#include <algorithm>

#include "host/HostLog.h"

namespace host {

FARPROC CPackageLoader::FindEntry(HMODULE module, const char* name) {
  // Exported undecorated, or with the decoration a 32-bit stdcall export may keep.
  const std::string plain = name;
  for (const std::string& n : {plain, plain + "@4", "_" + plain + "@4"})
    if (FARPROC p = ::GetProcAddress(module, n.c_str())) return p;
  return nullptr;
}

void CPackageLoader::LoadAll(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd{};
  HANDLE find = ::FindFirstFileA((folder + "\\*.pkg").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  } while (::FindNextFileA(find, &fd));
  ::FindClose(find);
  // FindNextFile's order depends on the file system; sorting makes the load order follow from the
  // names.
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    const std::string path = folder + "\\" + name;
    // Owns the module: the skips below unload it again.
    kit::unique_hmodule module(::LoadLibraryA(path.c_str()));
    if (!module) {
      log_.Write("package " + name + ": cannot be loaded (error " + std::to_string(::GetLastError()) + ")");
      continue;
    }
    auto init = reinterpret_cast<Entry>(reinterpret_cast<void*>(FindEntry(module.get(), "InitPackage")));
    if (!init) {
      log_.Write("package " + name + ": no InitPackage export, skipped");
      continue;
    }
    auto exit = reinterpret_cast<Entry>(reinterpret_cast<void*>(FindEntry(module.get(), "ExitPackage")));
    init(::GetModuleHandleA(nullptr));
    log_.Write("package " + name + ": InitPackage");
    packages_.push_back({name, std::move(module), exit});
  }
}

void CPackageLoader::ExitAll() {
  while (!packages_.empty()) {
    Package& p = packages_.back();
    // ExitPackage is optional; exit is null without that export. It must run before pop_back,
    // which unloads the code it points to.
    if (p.exit) p.exit(::GetModuleHandleA(nullptr));
    log_.Write("package " + p.name + ": ExitPackage");
    packages_.pop_back();  // unloads it
  }
}

std::vector<std::string> CPackageLoader::Loaded() const {
  std::vector<std::string> out;
  for (const auto& p : packages_) out.push_back(p.name);
  return out;
}

}  // namespace host
