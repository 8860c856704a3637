/*
 * Keeps the list of text windows holding an edit control in order of use, and takes edits from the
 * oldest.
 */
#include "host/EditPool.h"

#include <algorithm>

#include "host/TextWindow.h"

namespace host {

void CEditPool::Use(CTextWindow* window) {
  std::erase(used_, window);
  used_.insert(used_.begin(), window);
  // Runs from the oldest entry down to index 1, so the window just used is spared. With 33
  // entries, index 32 is tried first, then 31 if that one is active.
  for (std::size_t i = used_.size(); used_.size() > kKept && i-- > 1;) {
    CTextWindow* old = used_[i];
    if (old->IsActive()) continue;
    used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(i));
    old->ReleaseEdit();
  }
}

void CEditPool::Forget(const CIdeWindow* window) {
  std::erase_if(used_,
                [window](const CTextWindow* w) { return static_cast<const CIdeWindow*>(w) == window; });
}

}  // namespace host
