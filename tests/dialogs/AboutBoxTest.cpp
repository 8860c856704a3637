#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DialogTestUtil.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ProductInfo.h"
#include "kit/Launcher.h"
#include "kit/Strings.h"

namespace {

using dialogs_test::FakeApplication;
using dialogs_test::FakeFrame;
using dialogs_test::OnAboutBox;

// Splits at line feeds and keeps empty lines, so "a\n\nb" gives three entries. A carriage return
// would stay at the end of its line and fail the comparison; a final line feed adds no entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Sent, not posted: the box has handled the command by the time this returns, so a test can look
// at its state straight after.
void Click(HWND box, int id) {
  ::SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
}

// A key as the user presses it: the modal loop's dialog-message handling sees it.
void PressKey(HWND box, WPARAM key) {
  // To the box's focus; a loaded machine may not have moved the focus into the box yet, and
  // a key posted to a window outside it would never reach the box.
  HWND focus = ::GetFocus();
  HWND target = focus && (focus == box || ::IsChild(box, focus)) ? focus : box;
  ::PostMessageA(target, WM_KEYDOWN, key, 1);
  ::PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

// Replaces the launcher for the life of the object and records what it was asked.
struct LaunchRecorder {
  explicit LaunchRecorder(BOOL result) {
    old = kit::SetLaunchHandler([this, result](SHELLEXECUTEINFOA& info) {
      // The structure is copied, but its string members are just pointers owned by the caller. The
      // file and verb are therefore copied as text while the call lasts.
      requests.push_back(info);
      file = info.lpFile ? info.lpFile : "";
      verb = info.lpVerb ? info.lpVerb : "";
      // The chosen result is handed back in place of a launch, so the failure path can be tested
      // without a real failure.
      return result;
    });
  }
  ~LaunchRecorder() { kit::SetLaunchHandler(old); }
  kit::LaunchHandler old;
  std::vector<SHELLEXECUTEINFOA> requests;
  std::string file, verb;
};

TEST(AboutBox, ShowsTheThankYouTextAndItsButtons) {
  FakeFrame frame;
  ::MoveWindow(frame.hwnd(), 300, 200, 640, 480, TRUE);
  std::string caption, text, web, close;
  HWND owner = nullptr;
  RECT placed{};
  OnAboutBox on([&](HWND box) {
    ::GetWindowRect(box, &placed);
    caption = kit::GetWindowTextString(box);
    text = kit::GetWindowTextString(::GetDlgItem(box, CAboutBox::kAboutTextId));
    web = kit::GetWindowTextString(::GetDlgItem(box, CAboutBox::kWebButtonId));
    close = kit::GetWindowTextString(::GetDlgItem(box, IDOK));
    owner = ::GetWindow(box, GW_OWNER);
    Click(box, IDOK);
  });
  EXPECT_EQ(RunAboutBox(nullptr), IDOK);
  ASSERT_EQ(on.seen(), 1);
  EXPECT_EQ(caption, "Tessaly");
  EXPECT_EQ(web, "Visit Our Website");
  EXPECT_EQ(close, "OK");
  EXPECT_EQ(owner, frame.hwnd());
  // Centred over the frame that owns it.
  EXPECT_NEAR((placed.left + placed.right) / 2, 300 + 640 / 2, 1);
  EXPECT_NEAR((placed.top + placed.bottom) / 2, 200 + 480 / 2, 1);

  const std::vector<std::string> want = {
      "Thank you for using Tessaly 2.3 for Microsoft Visual C++ 6.0",
      product::kLegalNotice,
      "",
      std::string("If you have any question or comment, please email to: ") + product::kSupportEmail,
      std::string("If you experienced any bug, please email the bug description to: ") +
          product::kBugReportEmail,
      std::string("For more information, please visit our website: ") + product::kWebAddress,
      "Thanks for using Tessaly!",
  };
  EXPECT_EQ(Lines(text), want);
  EXPECT_EQ(text.find('{'), std::string::npos) << "every placeholder is filled";
}

TEST(AboutBox, PictureAndControlsComeFromTheTemplate) {
  CAboutBox box;
  // The text is empty after construction and is there after DoModal, so it is filled in while the
  // box is being run.
  EXPECT_TRUE(box.m_strAbout.empty());
  HWND picture = nullptr;
  LONG_PTR pictureStyle = 0;
  OnAboutBox on([&](HWND dlg) {
    picture = box.m_picture;
    pictureStyle = ::GetWindowLongPtrA(box.m_picture, GWL_STYLE);
    EXPECT_EQ(box.m_btnWeb, ::GetDlgItem(dlg, CAboutBox::kWebButtonId));
    EXPECT_EQ(box.m_btnClose, ::GetDlgItem(dlg, IDOK));
    // A bitmap style alone would also be found on an empty control; a non-zero image handle shows
    // that the picture was loaded.
    EXPECT_NE(::SendMessageA(box.m_picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  box.DoModal(nullptr);
  EXPECT_NE(picture, nullptr);
  EXPECT_EQ(pictureStyle & SS_TYPEMASK, SS_BITMAP);
  EXPECT_FALSE(box.m_strAbout.empty());
}

// The box's width follows its font, the artwork's does not: it is stretched across in its
// own proportions, above the text, with every control still inside the box.
TEST(AboutBox, TheBannerSpansTheBoxAboveTheText) {
  auto inClient = [](HWND dlg, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  OnAboutBox on([&](HWND dlg) {
    RECT client{};
    ::GetClientRect(dlg, &client);
    const RECT banner = inClient(dlg, ::GetDlgItem(dlg, CAboutBox::kPictureId));
    EXPECT_EQ(banner.left, 0);
    EXPECT_EQ(banner.right, client.right);
    BITMAP art{};
    const auto image = reinterpret_cast<HGDIOBJ>(
        ::SendDlgItemMessageA(dlg, CAboutBox::kPictureId, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_TRUE(image && ::GetObjectA(image, sizeof(art), &art));
    EXPECT_NEAR(banner.bottom - banner.top, art.bmHeight * client.right / art.bmWidth, 1);
    EXPECT_LE(banner.bottom, inClient(dlg, ::GetDlgItem(dlg, CAboutBox::kAboutTextId)).top);
    for (int id : {int{CAboutBox::kWebButtonId}, IDOK})
      EXPECT_LE(inClient(dlg, ::GetDlgItem(dlg, id)).bottom, client.bottom) << id;
    ::SendMessageA(dlg, WM_COMMAND, IDOK, 0);
  });
  RunAboutBox(nullptr);
  EXPECT_EQ(on.seen(), 1);
}

TEST(AboutBox, WebButtonOpensTheProductAddressAndTheBoxStaysOpen) {
  FakeFrame frame;
  for (BOOL launchResult : {TRUE, FALSE}) {
    SCOPED_TRACE(launchResult ? "launch succeeds" : "launch fails");
    // A new recorder for each pass starts with no requests and puts the previous handler back at
    // the end of the pass.
    LaunchRecorder launches(launchResult);
    bool stillOpen = false;
    OnAboutBox on([&](HWND box) {
      Click(box, CAboutBox::kWebButtonId);
      // Checked between the two clicks, so it shows the effect of the web button alone. It has to
      // hold for a failed launch too.
      stillOpen = ::IsWindowVisible(box) && dialogs_test::FindAboutBox() == box;
      Click(box, IDOK);
    });
    RunAboutBox(nullptr);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(launches.requests.size(), 1u);
    // The pointers inside this copy may be stale, so only null checks are made on them; the verb
    // and file are compared through the recorder's strings.
    const SHELLEXECUTEINFOA& info = launches.requests[0];
    EXPECT_EQ(info.cbSize, sizeof(SHELLEXECUTEINFOA));
    EXPECT_EQ(info.fMask, 0u);
    EXPECT_EQ(info.hwnd, frame.hwnd());
    EXPECT_EQ(launches.verb, "open");
    EXPECT_EQ(launches.file, product::kWebAddress);
    EXPECT_EQ(info.lpParameters, nullptr);
    EXPECT_EQ(info.lpDirectory, nullptr);
    EXPECT_EQ(info.nShow, SW_SHOWNORMAL);
  }
}

TEST(AboutBox, WithoutAHostFrameTheLaunchHasNoOwner) {
  // No FakeFrame is created here, which makes this the case without a host window: the launch
  // still happens, with a null owner.
  LaunchRecorder launches(TRUE);
  OnAboutBox on([&](HWND box) {
    Click(box, CAboutBox::kWebButtonId);
    Click(box, IDOK);
  });
  RunAboutBox(nullptr);
  ASSERT_EQ(launches.requests.size(), 1u);
  EXPECT_EQ(launches.requests[0].hwnd, nullptr);
}

// However the box closes, the IDE's modeless windows are disabled while it is open and
// enabled again afterwards.
TEST(AboutBox, ModelessWindowsAreDisabledOnlyWhileItIsOpen) {
  struct Way {
    const char* name;
    void (*close)(HWND);
  };
  // Two ways arrive as commands or system commands sent to the box, and two as posted keys that
  // pass through the modal loop.
  const Way ways[] = {
      {"OK button", [](HWND box) { Click(box, IDOK); }},
      {"Escape key", [](HWND box) { PressKey(box, VK_ESCAPE); }},
      {"Enter key", [](HWND box) { PressKey(box, VK_RETURN); }},
      {"system menu Close", [](HWND box) { ::SendMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  FakeFrame frame;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // A new application for each way, so its list of calls starts empty and the count of two below
    // belongs to this run alone.
    FakeApplication app;
    // An optional that was never set equals neither true nor false, so a callback that did not run
    // cannot pass as "disabled".
    std::optional<bool> modelessEnabledWhileOpen, frameEnabledWhileOpen;
    OnAboutBox on([&](HWND box) {
      modelessEnabledWhileOpen = ::IsWindowEnabled(app.modeless()) != FALSE;
      frameEnabledWhileOpen = ::IsWindowEnabled(frame.hwnd()) != FALSE;
      way.close(box);
    });
    RunAboutBox(&app);
    ASSERT_EQ(on.seen(), 1);
    EXPECT_EQ(modelessEnabledWhileOpen, false);
    EXPECT_EQ(frameEnabledWhileOpen, false);
    EXPECT_TRUE(::IsWindowEnabled(app.modeless()));
    EXPECT_TRUE(::IsWindowEnabled(frame.hwnd()));
    // Exactly one call to disable and one to enable, in that order. A missing second call would
    // leave the IDE's modeless windows dead after the box has closed.
    ASSERT_EQ(app.calls.size(), 2u);
    EXPECT_EQ(app.calls[0].enable, VARIANT_FALSE);
    EXPECT_FALSE(app.calls[0].aboutBoxOpen);  // before the box shows
    EXPECT_EQ(app.calls[1].enable, VARIANT_TRUE);
    EXPECT_FALSE(app.calls[1].aboutBoxOpen);  // after it has gone
    EXPECT_EQ(dialogs_test::FindAboutBox(), nullptr);
  }
}

}  // namespace
