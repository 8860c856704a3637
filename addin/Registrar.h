#pragma once
// Runs the module's registration script: a small text format of our own, one row per line.
//
//   key    PATH [= DATA]        create the key (and the keys above it); DATA its default value
//   fresh  PATH [= DATA]        delete the key with everything below it, then as "key"
//   value  PATH NAME = DATA     a named string value of the key
//   remove PATH                 (unregistering only) delete the key with everything below it
//
// Paths are below HKEY_CLASSES_ROOT. Lines starting with ';' and blank lines are ignored.
// %NAME% in paths and data is replaced from the registrar's table (%MODULE%, %CLSID%, ...).
// Registering runs the key, fresh and value rows in order; unregistering runs the remove
// rows, where a key that is already gone counts as removed.
#include <windows.h>

#include <map>
#include <string>

class CRegistrar {
 public:
  void AddReplacement(const std::string& name, const std::string& value) { m_replacements[name] = value; }
  // Which rows a run of the script carries out.
  enum class Pass { Register, Unregister };
  // S_OK, or the first failure (a malformed row is E_INVALIDARG).
  HRESULT Run(const std::string& script, Pass pass) const;
  // The text of a resource of type "REGISTRY"; empty when the module has none.
  static std::string LoadScript(HMODULE module, UINT id);

 private:
  std::string Expand(const std::string& text) const;
  HRESULT RunRow(const std::string& line, Pass pass) const;
  std::map<std::string, std::string> m_replacements;
};
