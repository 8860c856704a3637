/*
 * Turns the list of file kinds into one text and back, and keeps that text in a single value under
 * HKEY_CURRENT_USER. Loading starts from the default kinds and replaces them only once the raw
 * data and then the parsed list have passed their checks. Saving writes the formatted list without
 * checking it.
 */
#include "grouping/KindStore.h"

#include <windows.h>

#include <vector>

#include "kit/Handles.h"

namespace grouping {

std::string FormatKinds(const FileKinds& kinds) {
  std::string text;
  for (const FileKind& kind : kinds) text += kind.name + '=' + kind.patterns + '\n';
  return text;
}

bool ParseKinds(std::string_view text, FileKinds* kinds) {
  FileKinds parsed;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;  // every line ends with its break
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // The first = splits the line, since a name cannot hold one but a pattern can: "A=x=1.c" gives
    // the name "A" and the patterns "x=1.c".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    parsed.push_back({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
  }
  // Empty text gets here with no kinds and passes, so a list saved empty loads as empty, not as
  // the defaults.
  if (!CheckKinds(parsed).empty()) return false;
  *kinds = std::move(parsed);
  return true;
}

namespace {

// The string only when the whole value is a REG_SZ of at most kMaxKindsBytes holding no
// terminator but the one that may end it (the registry does not insist on that one).
bool ReadString(HKEY key, std::string* text) {
  DWORD type = REG_NONE, size = 0;
  if (::RegQueryValueExA(key, kKindsValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ || size == 0 || size > kMaxKindsBytes) return false;
  std::vector<char> data(size);
  DWORD got = size;
  // The value may change between the two calls, so its type and size are checked again.
  if (::RegQueryValueExA(key, kKindsValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) !=
          ERROR_SUCCESS ||
      type != REG_SZ || got != size)
    return false;
  std::string_view whole(data.data(), got);
  if (whole.ends_with('\0')) whole.remove_suffix(1);
  if (whole.find('\0') != std::string_view::npos) return false;
  *text = std::string(whole);
  return true;
}

}  // namespace

FileKinds LoadKinds(const char* keyPath) {
  FileKinds kinds = DefaultKinds();
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return kinds;
  std::string text;
  if (ReadString(key.get(), &text)) ParseKinds(text, &kinds);
  return kinds;
}

bool SaveKinds(const char* keyPath, const FileKinds& kinds) {
  kit::unique_hkey key;
  if (::RegCreateKeyA(HKEY_CURRENT_USER, keyPath, key.put()) != ERROR_SUCCESS) return false;
  const std::string text = FormatKinds(kinds);
  // The size counts the terminator, which REG_SZ data should include.
  return ::RegSetValueExA(key.get(), kKindsValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace grouping
