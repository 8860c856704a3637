#pragma once
// Which text windows hold an edit control. Under Wine every MDI child already costs three of
// the session's ~32,700 user handles (the window and its system menu's two), and an edit more
// in each would stop the host near 8,000 windows; so only the text windows used last keep
// theirs, and the others paint their text until they are used again.
#include <cstddef>
#include <vector>

namespace host {

class CIdeWindow;
class CTextWindow;

class CEditPool {
 public:
  // Edits kept at most, beyond the one of a window being given its edit.
  static constexpr std::size_t kKept = 32;

  // window has just been given an edit or used: it goes to the front, and the edit of the
  // window used longest ago goes when more than kKept hold one (never the active window's).
  void Use(CTextWindow* window);
  // window is closing: it is no more held.
  void Forget(const CIdeWindow* window);
  std::size_t Size() const { return used_.size(); }

 private:
  std::vector<CTextWindow*> used_;  // most recently used first
};

}  // namespace host
