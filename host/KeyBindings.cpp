/*
 * Parses keystroke texts, turns them back into one canonical spelling, and stores the command for
 * each under that spelling in the registry. No table is held in memory: Find, Bind and List open
 * the registry at each call, so a change shows at the next one. Reads and writes both name the
 * value with KeystrokeText, so "alt+ctrl+pagedown" and "CTRL+ALT+PGDN" meet in the same binding.
 * Add and Assign differ just in the replace flag they give Bind.
 */
#include "host/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "kit/Handles.h"

namespace host {
namespace {

struct KeyName {
  const char* name;
  UINT vk;
};

// The first name of a key is its canonical one.
const KeyName kKeyNames[] = {
    {"PGDN", VK_NEXT},      {"PAGEDOWN", VK_NEXT}, {"PGUP", VK_PRIOR},  {"PAGEUP", VK_PRIOR},
    {"HOME", VK_HOME},      {"END", VK_END},       {"UP", VK_UP},       {"DOWN", VK_DOWN},
    {"LEFT", VK_LEFT},      {"RIGHT", VK_RIGHT},   {"INS", VK_INSERT},  {"INSERT", VK_INSERT},
    {"DEL", VK_DELETE},     {"DELETE", VK_DELETE}, {"TAB", VK_TAB},     {"ENTER", VK_RETURN},
    {"ESC", VK_ESCAPE},     {"ESCAPE", VK_ESCAPE}, {"SPACE", VK_SPACE}, {"BKSP", VK_BACK},
    {"BACKSPACE", VK_BACK},
};

// These names are also the registry subkeys, so renaming one would cut off the bindings stored
// under it.
constexpr const char* kEditors[] = {"Main", "Text"};

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Expects upper case, which ParseKeystroke provides through Upper.
bool KeyOfName(const std::string& name, UINT* vk) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    *vk = static_cast<unsigned char>(name[0]);
    return true;
  }
  // At most three characters means at most two digits, so stoi cannot overflow. A lone "F" was
  // taken as a letter above.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
      std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const int n = std::stoi(name.substr(1));
    if (n < 1 || n > 24) return false;
    *vk = static_cast<UINT>(VK_F1 + n - 1);
    return true;
  }
  for (const auto& k : kKeyNames)
    if (name == k.name) {
      *vk = k.vk;
      return true;
    }
  return false;
}

// The reverse of KeyOfName. The first match in the table wins, so VK_NEXT gives "PGDN" although
// "PAGEDOWN" parses too. A key without a name gives an empty string, which Find checks for.
std::string NameOfKey(UINT vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
  if (vk >= VK_F1 && vk <= VK_F24) return "F" + std::to_string(vk - VK_F1 + 1);
  for (const auto& k : kKeyNames)
    if (k.vk == vk) return k.name;
  return std::string();
}

std::string EditorKey(const std::string& editor) {
  return std::string(kKeysKey) + "\\" + editor;
}

}  // namespace

bool ParseKeystroke(const std::string& text, Keystroke* out) {
  // Filled locally, so *out stays as it was when the text is refused.
  Keystroke key;
  const std::string upper = Upper(text);
  size_t start = 0;
  for (;;) {
    const size_t plus = upper.find('+', start);
    const std::string part =
        upper.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (plus == std::string::npos) {
      // The part after the last plus must be the key. "CTRL+" leaves it empty and fails here.
      if (!KeyOfName(part, &key.vk)) return false;
      break;
    }
    bool* modifier = part == "CTRL"    ? &key.ctrl
                     : part == "ALT"   ? &key.alt
                     : part == "SHIFT" ? &key.shift
                                       : nullptr;
    // Refuses an unknown modifier and one already set: "CTRL+CTRL+A" stops at the second CTRL.
    if (!modifier || *modifier) return false;
    *modifier = true;
    start = plus + 1;
  }
  *out = key;
  return true;
}

// The modifier order is part of the stored value names; with another order, existing bindings
// would no longer be found.
std::string KeystrokeText(const Keystroke& key) {
  std::string text;
  if (key.ctrl) text += "CTRL+";
  if (key.alt) text += "ALT+";
  if (key.shift) text += "SHIFT+";
  return text + NameOfKey(key.vk);
}

bool CKeyBindings::IsEditor(const std::string& editor) {
  // The comparison is case-sensitive, unlike that of keystrokes: "main" is no editor.
  return std::any_of(std::begin(kEditors), std::end(kEditors), [&](const char* e) { return editor == e; });
}

HRESULT CKeyBindings::Add(const std::string& keystroke, const std::string& command,
                          const std::string& editor) {
  return Bind(keystroke, command, editor, false);
}

HRESULT CKeyBindings::Assign(const std::string& keystroke, const std::string& command,
                             const std::string& editor) {
  return Bind(keystroke, command, editor, true);
}

HRESULT CKeyBindings::Bind(const std::string& keystroke, const std::string& command,
                           const std::string& editor, bool replace) {
  Keystroke key;
  if (!ParseKeystroke(keystroke, &key) || command.empty() || !IsEditor(editor)) return E_INVALIDARG;
  const std::string bound = Find(key, editor);
  // Binding the same command again succeeds without a write, for Add as well as Assign.
  if (bound == command) return S_OK;
  if (!bound.empty() && !replace) return E_ACCESSDENIED;
  kit::unique_hkey hkey;
  // Opens the key or creates it, so an editor's first binding needs no setup.
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, EditorKey(editor).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        hkey.put(), nullptr) != ERROR_SUCCESS)
    return E_FAIL;
  const std::string name = KeystrokeText(key);
  // The size includes the terminating null, as REG_SZ data should.
  return ::RegSetValueExA(hkey.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                          static_cast<DWORD>(command.size() + 1)) == ERROR_SUCCESS
             ? S_OK
             : E_FAIL;
}

std::string CKeyBindings::Find(const Keystroke& key, const std::string& editor) const {
  // Without this check a nameless key with no modifiers would give an empty text, and that names
  // the registry key's default value.
  if (!IsEditor(editor) || NameOfKey(key.vk).empty()) return std::string();
  kit::unique_hkey hkey;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, EditorKey(editor).c_str(), 0, KEY_READ, hkey.put()) != ERROR_SUCCESS)
    return std::string();
  char value[256] = {};
  // One byte is held back so that value ends in a zero even if the stored string has no
  // terminator.
  DWORD size = sizeof(value) - 1, type = 0;
  if (::RegQueryValueExA(hkey.get(), KeystrokeText(key).c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::string();
  return value;
}

std::vector<CKeyBindings::Binding> CKeyBindings::List() const {
  std::vector<Binding> out;
  for (const char* editor : kEditors) {
    kit::unique_hkey hkey;
    // An editor with no key yet has no bindings, and the others are still listed.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, EditorKey(editor).c_str(), 0, KEY_READ, hkey.put()) !=
        ERROR_SUCCESS)
      continue;
    for (DWORD i = 0;; ++i) {
      char name[256] = {}, value[256] = {};
      // The call overwrites both lengths, so they are set afresh for each value.
      DWORD nameLen = sizeof(name), size = sizeof(value) - 1, type = 0;
      if (::RegEnumValueA(hkey.get(), i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(value),
                          &size) != ERROR_SUCCESS)
        break;
      if (type == REG_SZ) out.push_back({editor, name, value});
    }
    // Sorts by text, so "F10" comes before "F2".
    std::sort(out.begin(), out.end(), [](const Binding& a, const Binding& b) {
      return a.editor != b.editor ? a.editor < b.editor : a.keystroke < b.keystroke;
    });
  }
  return out;
}

bool WriteKeyBindings(const CKeyBindings& bindings, const std::string& path) {
  // Binary mode keeps the "\r\n" below as written; text mode would add a second carriage return.
  std::ofstream out(path, std::ios::binary);
  for (const auto& b : bindings.List())
    out << "binding " << b.editor << " \"" << b.keystroke << "\" " << b.command << "\r\n";
  // A failed open leaves the stream in a failed state, in which the writes do nothing, and shows
  // here as false.
  return static_cast<bool>(out);
}

}  // namespace host
