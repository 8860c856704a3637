#pragma once
// Reads a string value for the tests; nothing when the key or value is missing.
#include <windows.h>

#include <optional>
#include <string>

inline std::optional<std::string> ReadString(HKEY root, const char* key, const char* name) {
  HKEY h = nullptr;
  if (::RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return std::nullopt;
  char buf[2048] = {};
  DWORD type = 0, size = sizeof(buf) - 1;
  LONG rc = ::RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  ::RegCloseKey(h);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return std::string(buf);
}

inline bool KeyExists(HKEY root, const char* key) {
  HKEY h = nullptr;
  if (::RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  ::RegCloseKey(h);
  return true;
}
