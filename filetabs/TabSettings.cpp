#include "filetabs/TabSettings.h"

#include <cstring>

#include "kit/Handles.h"

namespace tabsettings {
namespace {

kit::unique_hkey OpenKey(const char* keyPath) {
  kit::unique_hkey key;
  if (::RegCreateKeyA(HKEY_CURRENT_USER, keyPath, key.put()) != ERROR_SUCCESS) key.release();
  return key;
}

// Reads into a local buffer and copies it only when the whole query succeeded with exactly
// 4 bytes, so a failed, short or long value never reaches the field. The type is not
// looked at: 4 bytes stored as binary or any other type are the number they hold.
void ReadValue(HKEY key, const Option& option) {
  DWORD data = 0;
  DWORD size = sizeof(data);
  LONG rc = ::RegQueryValueExA(key, option.name, nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size);
  if (rc != ERROR_SUCCESS || size != sizeof(data)) return;
  std::memcpy(option.field, &data, sizeof(data));
}

void CheckRange(const Option& option) {
  if (!option.checked) return;
  std::int32_t value = 0;
  std::memcpy(&value, option.field, sizeof(value));
  if (value < option.low || value > option.high) std::memcpy(option.field, &option.fallback, sizeof(value));
}

}  // namespace

void Load(const char* keyPath, std::span<const Option> options) {
  kit::unique_hkey key = OpenKey(keyPath);
  if (!key) return;
  for (const Option& option : options) {
    ReadValue(key.get(), option);
    CheckRange(option);
  }
}

void Save(const char* keyPath, std::span<const Option> options) {
  kit::unique_hkey key = OpenKey(keyPath);
  if (!key) return;
  for (const Option& option : options) {
    DWORD data = 0;
    std::memcpy(&data, option.field, sizeof(data));
    ::RegSetValueExA(key.get(), option.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                     sizeof(data));
  }
}

}  // namespace tabsettings
