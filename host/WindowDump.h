#pragma once
// The harness's dump: the main frame's window tree, depth first, then the IDE's windows
// and the add-ins' commands (with whether the toolbar shows a button for it).
//   window DEPTH CLASS "TEXT" LEFT TOP WIDTH HEIGHT visible|hidden
//   ide-window INDEX "CAPTION" TYPE active|inactive
//   command "NAME" button|no-button
// Rectangles are in the main frame's client coordinates. Further lines about a window
// (written right after its own line) come from the line sources added to the dump.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace host {

class CIdeHost;

class CWindowDump {
 public:
  // Called after each window's line with the window, its depth and the text to append to.
  using LineSource = std::function<void(HWND, int depth, std::string& out)>;

  explicit CWindowDump(CIdeHost& host) : host_(host) {}
  void AddLineSource(LineSource source) { sources_.push_back(std::move(source)); }
  std::string Text() const;
  bool WriteTo(const std::string& path) const;

 private:
  void DumpWindow(HWND hwnd, int depth, HWND frame, std::string& out) const;
  CIdeHost& host_;
  std::vector<LineSource> sources_;
};

}  // namespace host
