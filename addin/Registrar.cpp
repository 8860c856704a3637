/*
 * Turns each row of the script into registry calls. Run trims a line and passes it to RunRow,
 * which splits it, expands the placeholders and then acts or skips according to the pass. The
 * first failing row ends the run, and what earlier rows wrote or deleted stays.
 */
#include "addin/Registrar.h"

#include <shlwapi.h>

#include <sstream>

#include "kit/Handles.h"

namespace {

// \r is trimmed as well because getline splits at \n alone and leaves the \r of a CRLF script on
// the line.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

HRESULT FromWin32(LONG rc) {
  return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

HRESULT SetString(HKEY key, const char* name, const std::string& data) {
  // The size counts the terminating null, as REG_SZ data requires: a four-letter text is stored as
  // 5 bytes.
  return FromWin32(::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>(data.size() + 1)));
}

HRESULT DeleteTree(const std::string& path) {
  LONG rc = ::SHDeleteKeyA(HKEY_CLASSES_ROOT, path.c_str());
  return rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND ? S_OK : FromWin32(rc);
}

}  // namespace

std::string CRegistrar::Expand(const std::string& text) const {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t end = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
    if (end != std::string::npos) {
      auto it = m_replacements.find(text.substr(i + 1, end - i - 1));
      if (it != m_replacements.end()) {
        out += it->second;
        i = end + 1;
        continue;
      }
    }
    // A % without a partner, or before a name that is not in the table, is copied and the scan
    // moves on by one character: "50%%MODULE%" gives "50%" and then the module's path. Inserted
    // text is not scanned again.
    out += text[i++];
  }
  return out;
}

HRESULT CRegistrar::RunRow(const std::string& line, Pass pass) const {
  const bool registering = pass == Pass::Register;
  std::string head = line, data;
  bool hasData = false;
  if (size_t eq = line.find(" = "); eq != std::string::npos) {
    head = line.substr(0, eq);
    data = Expand(Trim(line.substr(eq + 3)));
    hasData = true;
  }
  std::istringstream fields(head);
  std::string verb, path, name, extra;
  fields >> verb >> path >> name >> extra;
  if (path.empty() || !extra.empty()) return E_INVALIDARG;
  // Expanded after the split, so a replacement with spaces in it stays one field; a path written
  // in the script cannot hold any.
  path = Expand(path);

  if (verb == "remove") return registering ? S_OK : DeleteTree(path);
  if (!registering) return S_OK;
  if (verb == "value" && (name.empty() || !hasData)) return E_INVALIDARG;
  if (verb != "value" && !name.empty()) return E_INVALIDARG;
  if (verb == "fresh") {
    if (HRESULT hr = DeleteTree(path); FAILED(hr)) return hr;
  } else if (verb != "key" && verb != "value") {
    return E_INVALIDARG;
  }
  kit::unique_hkey key;
  if (HRESULT hr = FromWin32(::RegCreateKeyA(HKEY_CLASSES_ROOT, path.c_str(), key.put())); FAILED(hr))
    return hr;
  if (!hasData) return S_OK;
  // A null name writes the key's default value.
  return SetString(key.get(), verb == "value" ? name.c_str() : nullptr, data);
}

HRESULT CRegistrar::Run(const std::string& script, Pass pass) const {
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (HRESULT hr = RunRow(line, pass); FAILED(hr)) return hr;
  }
  return S_OK;
}

std::string CRegistrar::LoadScript(HMODULE module, UINT id) {
  HRSRC res = ::FindResourceA(module, MAKEINTRESOURCEA(id), "REGISTRY");
  if (!res) return {};
  HGLOBAL data = ::LoadResource(module, res);
  const void* bytes = data ? ::LockResource(data) : nullptr;
  if (!bytes) return {};
  // The length comes from the resource's size, since resource data need not end in a null.
  return std::string(static_cast<const char*>(bytes), ::SizeofResource(module, res));
}
