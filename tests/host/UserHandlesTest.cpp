// What a window costs in user handles, which Wine gives a whole session about 32,700 of: an
// MDI child holds itself and its system menu's two, and only the text windows used last
// keep an edit control; a window given its edit again shows where it left off.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "host/EditPool.h"
#include "host/IdeWindow.h"
#include "host/TextWindow.h"
#include "kit/Handles.h"
#include "support/UserHandles.h"

namespace hosttest {
namespace {

constexpr int kWarmUp = static_cast<int>(host::CEditPool::kKept) + 8;
constexpr int kMeasured = 100;

// Pixels of the window's picture (PrintWindow, client area) in the text's colour.
int TextPixels(HWND hwnd) {
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.right, -rc.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  kit::WindowDC dc(hwnd);
  kit::unique_hdc mem(::CreateCompatibleDC(dc.get()));
  void* bits = nullptr;
  kit::unique_hbitmap bitmap(::CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return -1;
  {
    kit::SelectObjectGuard select(mem.get(), bitmap.get());
    ::PrintWindow(hwnd, mem.get(), PW_CLIENTONLY);
  }
  ::GdiFlush();
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
  const uint32_t want = (GetRValue(text) << 16) | (GetGValue(text) << 8) | GetBValue(text);
  const auto* p = static_cast<const uint32_t*>(bits);
  int n = 0;
  for (LONG i = 0; i < rc.right * rc.bottom; ++i) n += (p[i] & 0xFFFFFF) == want ? 1 : 0;
  return n;
}

class UserHandlesTest : public HostTest {
 protected:
  host::CIdeWindow* Open(int i, const std::string& text = "int x;\r\n") {
    return host_.OpenFile(File("f" + std::to_string(i) + (i % 2 ? ".cpp" : ".h"), text));
  }
  int Edits() const {
    int n = 0;
    for (host::CIdeWindow* w : host_.Windows()) n += static_cast<host::CTextWindow*>(w)->HasEdit() ? 1 : 0;
    return n;
  }
};

TEST_F(UserHandlesTest, AWindowHoldsThreeUserHandlesAndTheEditsAreBounded) {
  for (int i = 0; i < kWarmUp; ++i) ASSERT_TRUE(Open(i));
  const int before = testing_support::UserHandleCount();
  for (int i = kWarmUp; i < kWarmUp + kMeasured; ++i) ASSERT_TRUE(Open(i));
  const int after = testing_support::UserHandleCount();
  EXPECT_LE(after - before, 3 * kMeasured) << (after - before) / double(kMeasured) << " a window";
  EXPECT_LE(Edits(), static_cast<int>(host::CEditPool::kKept));
  // The active window always has its edit, with the focus in it.
  auto* active = static_cast<host::CTextWindow*>(host_.Windows().back());
  ASSERT_TRUE(active->IsActive());
  EXPECT_TRUE(active->HasEdit());
  EXPECT_EQ(::GetFocus(), active->Edit());
}

TEST_F(UserHandlesTest, AWindowGivenItsEditAgainShowsWhereItLeftOff) {
  std::string text;
  for (int line = 0; line < 1000; ++line) text += "line " + std::to_string(line) + "\r\n";
  auto* first = static_cast<host::CTextWindow*>(Open(0, text));
  ASSERT_TRUE(first);
  HWND edit = first->Edit();
  ::SendMessageA(edit, EM_SETSEL, 300, 310);
  ::SendMessageA(edit, EM_LINESCROLL, 0, 100);
  const LRESULT top = ::SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
  ASSERT_GT(top, 0);
  auto* second = static_cast<host::CTextWindow*>(host_.NewWindow(first));
  ASSERT_TRUE(second);
  for (int i = 1; i < kWarmUp; ++i) ASSERT_TRUE(Open(i));
  ASSERT_FALSE(first->HasEdit());
  // Without its edit the window shows its text.
  EXPECT_GT(TextPixels(first->m_hWnd), 100);
  // An edit in the other window of the document reaches this one when it is used again.
  TypeInto(second, "x");
  ASSERT_TRUE(host_.Activate(first));
  ASSERT_TRUE(first->HasEdit());
  edit = first->Edit();
  EXPECT_TRUE(::IsWindowVisible(edit));
  EXPECT_EQ(kit::GetWindowTextString(edit), kit::GetWindowTextString(second->Edit()));
  EXPECT_EQ(::SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), top);
  DWORD start = 0, end = 0;
  ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 300u);
  EXPECT_EQ(end, 310u);
  EXPECT_EQ(::GetFocus(), edit);
  // Typing goes on in the document as before.
  TypeInto(first, "y");
  EXPECT_NE(kit::GetWindowTextString(second->Edit()).find('y'), std::string::npos);
}

}  // namespace
}  // namespace hosttest
