#pragma once
// The IDE's packages: every *.pkg of the IDE folder is loaded at start-up and gets
// InitPackage; at exit each gets ExitPackage and is unloaded, the last loaded first.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/Handles.h"

namespace host {

class CHostLog;

class CPackageLoader {
 public:
  explicit CPackageLoader(CHostLog& log) : log_(log) {}
  ~CPackageLoader() { ExitAll(); }
  CPackageLoader(const CPackageLoader&) = delete;
  CPackageLoader& operator=(const CPackageLoader&) = delete;

  // A package that cannot be loaded or has no InitPackage is skipped with a log line.
  void LoadAll(const std::string& folder);
  void ExitAll();
  // File names of the loaded packages, in order of loading.
  std::vector<std::string> Loaded() const;

 private:
  using Entry = int(WINAPI*)(HINSTANCE);
  struct Package {
    std::string name;
    kit::unique_hmodule module;
    Entry exit = nullptr;
  };
  static FARPROC FindEntry(HMODULE module, const char* name);
  CHostLog& log_;
  std::vector<Package> packages_;
};

}  // namespace host
