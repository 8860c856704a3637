/*
 * Keeps the whole record in one string: an append reads it, adds the call and a semicolon, and
 * writes it back longer. A failed read counts as an empty record, and a DWORD setting that can't
 * be read gives the caller's fallback.
 */
#pragma once
// The call record the test DLLs keep in HKCU (sandboxed by the test).
#include <windows.h>

#include <string>

#include "TestIds.h"

inline std::string ReadTestCalls() {
  char buffer[2048] = {};
  DWORD size = sizeof(buffer) - 1;
  if (::RegGetValueA(HKEY_CURRENT_USER, kTestKey, kCallsValue, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
      ERROR_SUCCESS)
    return "";
  return buffer;
}

// With "InitPackage;" stored, adding "ExitPackage" writes "InitPackage;ExitPackage;".
inline void AppendTestCall(const std::string& call) {
  const std::string calls = ReadTestCalls() + call + ";";
  HKEY key = nullptr;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  ::RegSetValueExA(key, kCallsValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(calls.c_str()),
                   static_cast<DWORD>(calls.size() + 1));
  ::RegCloseKey(key);
}

inline DWORD ReadTestDword(const char* name, DWORD fallback) {
  DWORD value = 0, size = sizeof(value);
  if (::RegGetValueA(HKEY_CURRENT_USER, kTestKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS)
    return fallback;
  return value;
}
