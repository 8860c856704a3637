#pragma once
// One tracked MDI child window of the IDE: its handle and its caption parsed into the name
// (the caption after its last backslash) and the group key ("*" + upper-cased last extension).
#include <windows.h>

#include <string>

class CWindowRecord {
 public:
  explicit CWindowRecord(HWND hwnd = nullptr) : m_hWnd(hwnd) {}
  virtual ~CWindowRecord();

  HWND m_hWnd = nullptr;  // the MDI child frame; the record's key, never changes
  std::string m_caption, m_name, m_groupKey;

  // Sets the caption and recomputes the name and the group key from it.
  void SetCaption(const std::string& text);

  // The name part of a caption: after its last backslash, or all of it when there is no
  // backslash or the backslash ends it.
  static std::string NameOf(const std::string& caption);
  // The group key of a name: "*" followed by its last extension (without what the IDE
  // appends after a blank or a colon), upper-cased; "*" alone for a name without a dot.
  static std::string GroupKeyOf(const std::string& name);
};
