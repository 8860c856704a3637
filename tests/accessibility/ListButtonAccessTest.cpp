// The folder tab strip's list button as a screen reader finds it: a push button with a name.
#include <gtest/gtest.h>

#include <string>

#include "AccessTestSupport.h"
#include "kit/Strings.h"
#include "kit/Wnd.h"
#include "tabstrip/FolderTabCtrl.h"

namespace a11y_test {
namespace {

TEST(ListButton, IsAnAccessiblePushButtonNamedForWhatItOpens) {
  CWnd frame;
  const std::string cls = CWnd::RegisterWndClass(0);
  ASSERT_TRUE(frame.CreateEx(0, cls.c_str(), "frame", WS_POPUP, RECT{0, 0, 400, 100}, nullptr, 0));
  CFolderTabCtrl strip;
  ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 16}, frame.m_hWnd, 1, STRIP_SCROLLBUTTONS,
                           FALSE, FALSE));
  for (int i = 0; i < 30; ++i) strip.InsertTab("tab" + std::to_string(i) + ".cpp");
  CFolderButton* button = strip.GetListButton();
  ASSERT_NE(button, nullptr);
  kit::ComPtr<IAccessible> acc = ClientObject(button->GetSafeHwnd());
  ASSERT_TRUE(acc);
  EXPECT_EQ(Role(acc.get(), CHILDID_SELF), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(Name(acc.get(), CHILDID_SELF), "All tabs");
  kit::Bstr action;
  ASSERT_EQ(acc->get_accDefaultAction(Child(CHILDID_SELF), action.put()), S_OK);
  EXPECT_EQ(kit::FromBstr(action.get()), "Press");
}

}  // namespace
}  // namespace a11y_test
