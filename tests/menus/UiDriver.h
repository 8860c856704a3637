#pragma once
// Drives the modal UI the menus open, as a user would, from a thread timer: the context
// menu (read through the open menu window, closed with EndMenu, the chosen command posted to
// its owner as the menu would), message boxes and dialogs (a button pressed). Steps run in
// order; each returns true when done.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Sandbox.h"

namespace menus_test {

using Ids = std::vector<UINT>;

struct MenuItem {
  std::string path;  // captions of the submenus above it without their '&', joined by "/"
  std::string text;
  UINT id = 0;
  bool popup = false, separator = false, checked = false, isDefault = false, grayed = false;
  bool image = false;  // an item bitmap is set (the menu image manager's)
};

class MenuDump {
 public:
  std::vector<MenuItem> items;
  // The first item with the id, or null.
  const MenuItem* Find(UINT id) const;
  const MenuItem* FindText(const std::string& path, const std::string& text) const;
  // The ids among [first, last] that are checked.
  std::vector<UINT> CheckedIn(UINT first, UINT last) const;
  // The captions (separators as "-") of the items directly under path ("" for the top).
  std::vector<std::string> Level(const std::string& path) const;
  bool empty() const { return items.empty(); }
};

// Every item of menu and of its submenus, depth first.
MenuDump DumpMenu(HMENU menu, const std::string& path = std::string());

class UiDriver {
 public:
  using Step = std::function<bool()>;
  explicit UiDriver(std::vector<Step> steps, DWORD timeoutMs = 30000);
  ~UiDriver();
  bool finished() const { return next_ == steps_.size(); }
  // Pumps until every step ran (or the time limit); returns finished().
  bool Wait();

  // The open popup menu: dumps it into *dump, closes it, then posts WM_COMMAND id to owner
  // (id 0: the menu is only cancelled).
  static Step ChooseMenu(HWND owner, UINT id, MenuDump* dump);
  // The next dialog or message box of this thread holding a button with that text (case
  // and '&' ignored) gets it pressed; its static texts go to *texts when given.
  static Step Press(const std::string& button, std::string* texts = nullptr);

 private:
  bool Tick();

  std::vector<Step> steps_;
  size_t next_ = 0;
  DWORD start_, timeout_;
  testing_support::LoopTicker ticker_;
};

// A visible top-level window of this thread with the class name; a dialog counts once it
// waits for an answer with buttons to press.
HWND FindThreadWindow(const char* className);

}  // namespace menus_test
