#include "filetabs/TabSettings.h"

#include <algorithm>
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
// looked at: 4 bytes stored as binary or any other type are the number they hold. Only a
// REG_DWORD is what a save would write, so only one is known to need no writing.
bool ReadValue(HKEY key, const Option& option) {
  DWORD data = 0;
  DWORD size = sizeof(data);
  DWORD type = REG_NONE;
  LONG rc = ::RegQueryValueExA(key, option.name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  if (rc != ERROR_SUCCESS || size != sizeof(data)) return false;
  std::memcpy(option.field, &data, sizeof(data));
  return type == REG_DWORD;
}

// True when the field was in range (and so was left as it was).
bool CheckRange(const Option& option) {
  if (!option.checked) return true;
  std::int32_t value = 0;
  std::memcpy(&value, option.field, sizeof(value));
  if (value >= option.low && value <= option.high) return true;
  std::memcpy(option.field, &option.fallback, sizeof(value));
  return false;
}

DWORD FieldValue(const Option& option) {
  DWORD data = 0;
  std::memcpy(&data, option.field, sizeof(data));
  return data;
}

}  // namespace

std::string KnownValues::Path(const char* keyPath, const char* name) {
  return std::string(keyPath) + '\\' + name;
}

bool KnownValues::Holds(const char* keyPath, const char* name, DWORD value) const {
  const auto it = m_values.find(Path(keyPath, name));
  return it != m_values.end() && it->second == value;
}

void KnownValues::Set(const char* keyPath, const char* name, DWORD value) {
  m_values[Path(keyPath, name)] = value;
}

void KnownValues::Forget(const char* keyPath, const char* name) {
  m_values.erase(Path(keyPath, name));
}

void Load(const char* keyPath, std::span<const Option> options, KnownValues* known) {
  kit::unique_hkey key = OpenKey(keyPath);
  if (!key) return;
  for (const Option& option : options) {
    const bool stored = ReadValue(key.get(), option);
    const bool kept = CheckRange(option);
    if (!known) continue;
    if (stored && kept)
      known->Set(keyPath, option.name, FieldValue(option));
    else
      known->Forget(keyPath, option.name);
  }
}

void Save(const char* keyPath, std::span<const Option> options, KnownValues* known) {
  auto isKnown = [keyPath, known](const Option& option) {
    return known && known->Holds(keyPath, option.name, FieldValue(option));
  };
  if (std::all_of(options.begin(), options.end(), isKnown)) return;
  kit::unique_hkey key = OpenKey(keyPath);
  if (!key) return;
  for (const Option& option : options) {
    if (isKnown(option)) continue;
    const DWORD data = FieldValue(option);
    const LONG rc = ::RegSetValueExA(key.get(), option.name, 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&data), sizeof(data));
    if (!known) continue;
    if (rc == ERROR_SUCCESS)
      known->Set(keyPath, option.name, data);
    else
      known->Forget(keyPath, option.name);
  }
}

bool CtrlTabSwitcherOn() {
  DWORD value = 1, type = 0, size = sizeof(value);
  if (::RegGetValueA(HKEY_CURRENT_USER, kKeysKey, kCtrlTabValue, RRF_RT_ANY, &type, &value, &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    return true;
  return value != 0;
}

bool StoreCtrlTabSwitcher(bool on) {
  kit::unique_hkey key = OpenKey(kKeysKey);
  const DWORD value = on ? 1 : 0;
  return key && ::RegSetValueExA(key.get(), kCtrlTabValue, 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&value), sizeof(value)) == ERROR_SUCCESS;
}

}  // namespace tabsettings
