#pragma once
// A small workspace window for the strip's tests: a top-level frame holding a workspace
// child whose children are the views. It answers the view-list and active-view messages
// and switches views on Ctrl+Page Down / Ctrl+Page Up while it has the focus, wrapping.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/Wnd.h"

class FakeWorkspace : public CWnd {
 public:
  ~FakeWorkspace() override;

  // activate: make the frame the active window, so real keyboard input reaches it.
  bool Create(int width, int height, bool activate = false);
  // A view window with the caption, hidden unless it becomes the active one.
  HWND AddView(const std::string& caption);
  void Activate(int index);

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

  CWnd frame;
  std::vector<HWND> views;   // in tab order
  std::vector<CWnd*> owned;  // the view objects
  int active = -1;
  std::vector<HWND> created;  // children reported by WM_PARENTNOTIFY
  std::vector<HWND> destroyed;
  int keySwitches = 0;
};

// Sends the workspace window a WM_SIZE of its client size and handles what that posts.
void SendSize(HWND hwnd);
