#pragma once
// The window list a user can type into: a popup with a search field above an owner-data
// list view of windows (lock, name, grey folder hint, group). Typing filters at each key;
// the arrows, Page Up/Down, Home/End, the wheel and the scroll bar move; Enter or a click
// chooses; Escape or a click elsewhere closes it with nothing chosen. One at a time.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/SubclassWnd.h"
#include "kit/Wnd.h"

class CWindowListPopup : public CWnd {
 public:
  struct Row {
    HWND window = nullptr;
    std::string name, hint, group, folder;
    BOOL readOnly = FALSE;
    // A document whose window closed lately (no window): its path. Such rows stay below the
    // open windows whatever is typed.
    std::string closedPath;
  };
  // Gets the chosen row: a window, or a closed document to open again.
  using Choose = std::function<void(const Row&)>;

  // Closes any open list and opens one over owner's client area, near `at` (screen
  // coordinates), with row `selected` chosen and scrolled into view. choose runs after the
  // list is gone. FALSE when it cannot be made.
  // As a switcher (held Ctrl), Tab and Shift+Tab move the choice round the list as well and
  // releasing Ctrl chooses.
  static BOOL Open(HWND owner, POINT at, const std::string& title, std::vector<Row> rows, int selected,
                   Choose choose, bool switcher = false);
  static void CloseAny();
  // How wide the popup opens.
  static int Width();
  static CWindowListPopup* Current();

  // The rows shown for what is typed, in list order (indexes into the rows given).
  const std::vector<int>& Shown() const { return m_shown; }
  int GetSelected() const;
  void Select(int index);
  // Chooses the selected row (as Enter does).
  void ChooseSelected();
  // Moves the choice by step rows, round the ends.
  void Step(int step);

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  class CSearchField : public CSubclassWnd {
   public:
    explicit CSearchField(CWindowListPopup& owner) : m_owner(owner) {}
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

   private:
    CWindowListPopup& m_owner;
  };

  CWindowListPopup() = default;
  BOOL Make(HWND owner, POINT at, const std::string& title);
  void Refilter();
  BOOL OnNotify(NMHDR* header);
  void Close();
  void PostNcDestroy() override;

  std::vector<Row> m_rows;
  std::vector<int> m_shown;
  std::vector<std::string> m_texts;  // what LVN_GETDISPINFO hands out lives here
  Choose m_choose;
  HWND m_edit = nullptr, m_list = nullptr;
  CSearchField m_field{*this};
  bool m_closing = false;
  bool m_switcher = false;
};
