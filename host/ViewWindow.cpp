/*
 * Derives a type word from the window's caption and paints that caption centred in a raised box,
 * as the window's entire content.
 */
#include "host/ViewWindow.h"

#include "kit/Handles.h"

namespace host {

std::string CViewWindow::Type() const {
  const auto close = caption_.rfind(')');
  const auto open = caption_.rfind('(');
  // At least one character must stand between the parentheses: "()" at positions 5 and 6 fails
  // because 6 is less than 7. The same test catches a closing parenthesis before the opening one.
  if (open == std::string::npos || close == std::string::npos || close < open + 2) return "Resource";
  return caption_.substr(open + 1, close - open - 1);
}

void CViewWindow::OnPaintContent(HDC dc, const RECT& rc) {
  ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_APPWORKSPACE));
  RECT box{rc.left + 20, rc.top + 20, rc.right - 20, rc.bottom - 20};
  ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
  kit::SelectObjectGuard font(dc, ::GetStockObject(ANSI_VAR_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextA(dc, caption_.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

}  // namespace host
