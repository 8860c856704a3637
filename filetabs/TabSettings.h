#pragma once
// The strips' options in the current user's registry: one key per strip kind, one
// 4-byte REG_DWORD per option, read into fields when a strip is made and written back
// after its menu commands.
#include <windows.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>

// What closing a strip's windows does with unsaved documents; the numbers are the IDE's
// save-changes codes and go to Window.Close unchanged.
enum SaveChangesMode { SCM_SAVE = 1, SCM_NOSAVE = 2, SCM_PROMPT = 3 };

// What a tab's hover tip shows. File strips: window caption or document path; the group
// strip: its key followed by " File", or its counts line.
enum TipInfo {
  TIP_NONE = 0,
  TIP_WINDOW_NAME = 1,
  TIP_FULL_PATH = 2,
  TIP_FILE_EXT = 1,
  TIP_GROUP_INFO = 2,
};

namespace tabsettings {

inline constexpr char kProductKey[] = "Software\\Tessaly";
inline constexpr char kFileTabKey[] = "Software\\Tessaly\\Tab Windows\\FileTab";
inline constexpr char kGroupTabKey[] = "Software\\Tessaly\\Tab Windows\\GroupTab";
// The Ctrl+Tab switcher's option: REG_DWORD "Ctrl Tab", 0 off, anything else on; any other
// type or length, or none, reads as on.
inline constexpr char kKeysKey[] = "Software\\Tessaly\\Keys";
inline constexpr char kCtrlTabValue[] = "Ctrl Tab";
bool CtrlTabSwitcherOn();
// FALSE when it could not be stored.
bool StoreCtrlTabSwitcher(bool on);

// One option: its value name, the 4-byte field it lives in and, for enumerations, the
// accepted range and the value that replaces anything outside it on load.
struct Option {
  const char* name;
  void* field;
  bool checked;
  std::int32_t low, high, fallback;
};

template <typename T>
Option AnyValue(const char* name, T& field) {
  static_assert(sizeof(T) == sizeof(DWORD));
  return Option{name, &field, false, 0, 0, 0};
}
template <typename T>
Option Ranged(const char* name, T& field, std::int32_t low, std::int32_t high, std::int32_t fallback) {
  static_assert(sizeof(T) == sizeof(DWORD));
  return Option{name, &field, true, low, high, fallback};
}

// What a connection last read from or wrote to the strips' values, so that a save writes
// only what changed: every registry write is a server round trip, and each menu command
// saves both strips' options.
class KnownValues {
 public:
  bool Holds(const char* keyPath, const char* name, DWORD value) const;
  void Set(const char* keyPath, const char* name, DWORD value);
  void Forget(const char* keyPath, const char* name);

 private:
  static std::string Path(const char* keyPath, const char* name);
  std::map<std::string, DWORD> m_values;
};

// Opens (creating it when absent) HKCU\keyPath and reads each option in order. Data of
// exactly 4 bytes is taken whatever its registry type; a missing, unreadable, short or
// long value leaves its field as it was. Range checks run after every read, taken or not.
// A key that cannot be opened changes nothing. known learns each REG_DWORD taken as stored.
void Load(const char* keyPath, std::span<const Option> options, KnownValues* known = nullptr);
// Writes every option as a 4-byte REG_DWORD, in order, but those known to hold that number
// already; a key that cannot be opened writes nothing. A write that failed is tried again
// at the next save.
void Save(const char* keyPath, std::span<const Option> options, KnownValues* known = nullptr);

}  // namespace tabsettings
