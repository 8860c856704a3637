#pragma once
// The IDE's key bindings: keystroke texts ("CTRL+ALT+PGDN") bound to command names, one
// table per editor ("Main": anywhere in the frame; "Text": in a text window), kept under
// HKEY_CURRENT_USER "Software\idehost\Keys\EDITOR" (value: the keystroke, data: the command).
#include <windows.h>

#include <string>
#include <vector>

namespace host {

constexpr char kKeysKey[] = "Software\\idehost\\Keys";

struct Keystroke {
  UINT vk = 0;
  bool ctrl = false, alt = false, shift = false;
  bool operator==(const Keystroke&) const = default;
};

// "ctrl+alt+pgdn" and the like, modifiers in any order and any case; FALSE for text that
// names no key or repeats a modifier.
bool ParseKeystroke(const std::string& text, Keystroke* out);
// The canonical text: CTRL, ALT, SHIFT, then the key ("CTRL+ALT+SHIFT+PGDN").
std::string KeystrokeText(const Keystroke& key);

class CKeyBindings {
 public:
  struct Binding {
    std::string editor, keystroke, command;
  };

  // What the add-ins' AddKeyBinding does: binds the keystroke unless the editor has it bound
  // to another command, which stays (E_ACCESSDENIED). E_INVALIDARG for a keystroke, command or
  // editor it does not know.
  HRESULT Add(const std::string& keystroke, const std::string& command, const std::string& editor);
  // The user's own binding (as the Customize dialog makes it): replaces what the keystroke had.
  HRESULT Assign(const std::string& keystroke, const std::string& command, const std::string& editor);
  // The command bound to the key in the editor, or empty.
  std::string Find(const Keystroke& key, const std::string& editor) const;
  // Every binding, by editor and then keystroke text.
  std::vector<Binding> List() const;

  static bool IsEditor(const std::string& editor);

 private:
  HRESULT Bind(const std::string& keystroke, const std::string& command, const std::string& editor,
               bool replace);
};

// The bindings to a file, one a line: binding EDITOR "KEYSTROKE" COMMAND. FALSE when it
// cannot be written.
bool WriteKeyBindings(const CKeyBindings& bindings, const std::string& path);

}  // namespace host
