#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "ShellFakes.h"
#include "kit/Handles.h"
#include "kit/Strings.h"
#include "shell/FileShellMenu.h"
#include "shell/ShellObjects.h"
#include "shell/VerbThread.h"
#include "support/Sandbox.h"

using namespace shelltest;
using testing_support::TempDir;

namespace {

constexpr UINT kPopup = static_cast<UINT>(-1);

// A file whose full path is exactly length characters long.
std::string FileWithPathLength(const TempDir& dir, size_t length) {
  std::string name(length - dir.path().size() - 1, 'x');
  return dir.File(name, "data");
}

TEST(FileShellMenu, ARealFileGetsTheShellsCommandsInTheShellsOrder) {
  TempDir dir;
  std::string path = dir.File("notes.txt", "hello");

  // What the shell itself puts into a menu for that file.
  kit::ComPtr<IShellFolder> desktop;
  ASSERT_HRESULT_SUCCEEDED(::SHGetDesktopFolder(desktop.put()));
  CShellItemId item;
  ASSERT_HRESULT_SUCCEEDED(item.Parse(path, desktop.get()));
  kit::ComPtr<IContextMenu> direct;
  ASSERT_HRESULT_SUCCEEDED(item.GetUIObject(IID_IContextMenu, direct.put_void(), nullptr, desktop.get()));
  kit::unique_hmenu expected(::CreatePopupMenu());
  direct->QueryContextMenu(expected.get(), 0, ID_SHELL_FIRST, ID_SHELL_LAST, CMF_EXPLORE | CMF_NODEFAULT);

  kit::unique_hmenu submenu(NotAvailableMenu());
  CFileShellMenu menu(nullptr, path);
  menu.BuildMenu(submenu.get());
  ASSERT_TRUE(menu.m_pContextMenu);

  auto want = Items(expected.get()), got = Items(submenu.get());
  ASSERT_FALSE(got.empty());
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << i;
    EXPECT_EQ(got[i].id, want[i].id) << i;
    EXPECT_NE(got[i].id, 32808u) << "the placeholder is gone";
    if (got[i].id != kPopup && !(got[i].state & MF_SEPARATOR)) {
      EXPECT_GE(got[i].id, ID_SHELL_FIRST) << got[i].text;
      EXPECT_LE(got[i].id, ID_SHELL_LAST) << got[i].text;
    }
  }
}

// The visible dialogs of this process on other threads than this one.
BOOL CALLBACK CollectDialogOfAnotherThread(HWND w, LPARAM lp) {
  DWORD pid = 0;
  const DWORD tid = ::GetWindowThreadProcessId(w, &pid);
  if (pid == ::GetCurrentProcessId() && tid != ::GetCurrentThreadId() && ::IsWindowVisible(w) &&
      kit::GetClassNameString(w) == "#32770")
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
  return TRUE;
}

std::vector<HWND> DialogsOfOtherThreads() {
  std::vector<HWND> found;
  ::EnumWindows(CollectDialogOfAnotherThread, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The shell's Properties of a real file show the file's sheet on the verb's own thread: the
// call is back while the sheet is open, and no window of the caller's is disabled by it.
TEST(FileShellMenu, PropertiesShowTheirSheetOnAThreadOfTheirOwn) {
  TempDir dir;
  const std::string path = dir.File("notes.txt", "hello");
  kit::unique_hwnd owner(::CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                         nullptr, nullptr, nullptr));
  kit::unique_hmenu submenu(NotAvailableMenu());
  CFileShellMenu menu(owner.get(), path);
  menu.BuildMenu(submenu.get());
  UINT properties = 0;
  for (const auto& item : Items(submenu.get())) {
    std::string text;
    for (char c : item.text)
      if (c != '&') text += c;
    if (text == "Properties") properties = item.id;
  }
  ASSERT_NE(properties, 0u) << "no Properties in the shell's menu";
  // Should the sheet hold this thread after all, a second one closes it so the test ends.
  std::atomic<bool> returned{false};
  const DWORD caller = ::GetCurrentThreadId();
  std::thread guard([&returned, caller] {
    for (int i = 0; i < 100 && !returned; ++i) ::Sleep(100);
    if (returned) return;
    for (HWND w : DialogsOfOtherThreads())
      if (::GetWindowThreadProcessId(w, nullptr) == caller) ::PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
  });
  menu.RunCommand(properties);
  returned = true;
  guard.join();
  HWND sheet = nullptr;
  for (int i = 0; i < 100 && !sheet; ++i) {
    testing_support::PumpMessages(50);
    if (const auto sheets = DialogsOfOtherThreads(); !sheets.empty()) sheet = sheets.front();
  }
  ASSERT_NE(sheet, nullptr) << "the sheet did not stay open after the call was back";
  EXPECT_TRUE(::IsWindowEnabled(owner.get()));
  ::PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(shell::WaitForVerbThreads(10000));
}

TEST(FileShellMenu, WithoutAParseablePathTheSubmenuKeepsNotAvailable) {
  TempDir dir;
  // The longest path that fits with its terminator works; one that does not fit is refused
  // whole, even when its first MAX_PATH - 1 characters name a real file.
  std::string longest = FileWithPathLength(dir, MAX_PATH - 1);
  struct Case {
    const char* what;
    std::string path;
    bool built;
  } cases[] = {
      {"empty", "", false},
      {"missing", dir.path() + "\\missing.txt", false},
      {"fits", longest, true},
      {"too long", longest + "yyyy", false},
      {"far too long", std::string(2000, 'C'), false},
  };
  for (const Case& c : cases) {
    kit::unique_hmenu submenu(NotAvailableMenu());
    CFileShellMenu menu(nullptr, c.path);
    menu.BuildMenu(submenu.get());
    auto items = Items(submenu.get());
    if (c.built) {
      EXPECT_TRUE(menu.m_pContextMenu) << c.what;
      EXPECT_FALSE(items.empty() || items[0].id == 32808u) << c.what;
      continue;
    }
    EXPECT_FALSE(menu.m_pContextMenu) << c.what;
    ASSERT_EQ(items.size(), 1u) << c.what;
    EXPECT_EQ(items[0].id, 32808u) << c.what;
    EXPECT_EQ(items[0].text, "Not Available") << c.what;
    EXPECT_TRUE(items[0].state & MF_GRAYED) << c.what;
  }
}

// The file's context menu comes from our fake through a desktop that wraps the real one.
class FakeShellMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_.reset(
        ::CreateWindowA("STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    fake_ = new FakeContextMenu;
    with_.contextMenu = kit::ComPtr<IContextMenu>::Attach(fake_);
    kit::ComPtr<IShellFolder> real;
    ASSERT_HRESULT_SUCCEEDED(::SHGetDesktopFolder(real.put()));
    desktop_.emplace(kit::ComPtr<IShellFolder>::Attach(new InterceptingFolder(real.get(), &with_)));
    file_ = dir_.File("doc.cpp", "int x;");
    sendToDir_ = std::make_unique<TempDir>();
    sendToDir_->File("Printer.txt", "p");
    sendTo_.emplace(BindPath(sendToDir_->path()));
  }
  void TearDown() override {
    sendTo_.reset();
    desktop_.reset();
  }

  TempDir dir_;
  std::unique_ptr<TempDir> sendToDir_;
  std::string file_;
  kit::unique_hwnd owner_;
  FakeContextMenu* fake_ = nullptr;  // owned by with_
  Interceptions with_;
  std::optional<ScopedDesktop> desktop_;
  std::optional<ScopedSendTo> sendTo_;
};

TEST_F(FakeShellMenu, TheWalkDropsHighAndNestedSubmenusAndReplacesSendTo) {
  kit::unique_hmenu submenu(NotAvailableMenu());
  CFileShellMenu menu(owner_.get(), file_);
  menu.BuildMenu(submenu.get());

  EXPECT_EQ(fake_->queryIndex, 0u);
  EXPECT_EQ(fake_->queryFirst, 20000u);
  EXPECT_EQ(fake_->queryLast, 29999u);
  EXPECT_EQ(fake_->queryFlags, static_cast<UINT>(CMF_EXPLORE | CMF_NODEFAULT));

  auto items = Items(submenu.get());
  std::vector<std::string> texts;
  for (auto& i : items) texts.push_back(i.text);
  // "Deep" (first id 20097) and "Nested" (first item a popup) are gone; "Kept" and the
  // empty "Blank" stay; the walk ends at Send To, so "Late" stays although it starts at 20098.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Open", "Kept", "Blank", "Mail recipient", "Properties", "Late"}));
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].id, 20000u);
  EXPECT_EQ(items[4].id, 20005u);

  // The shell's Send To popup was replaced (and freed) by a listing of the Send To folder.
  HMENU sendTo = items[3].popup;
  ASSERT_NE(sendTo, nullptr);
  EXPECT_NE(sendTo, fake_->sendToPopup);
  EXPECT_FALSE(::IsMenu(fake_->sendToPopup));
  auto entries = Items(sendTo);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, ID_SENDTO_FIRST);
  EXPECT_EQ(entries[0].text.rfind("Printer", 0), 0u) << entries[0].text;
  EXPECT_EQ(menu.m_idMap.count(ID_SENDTO_FIRST), 1u);
}

TEST_F(FakeShellMenu, WithoutASendToFolderTheReplacementHoldsOnlyEmpty) {
  sendTo_.emplace(nullptr);
  kit::unique_hmenu submenu(NotAvailableMenu());
  CFileShellMenu menu(owner_.get(), file_);
  menu.BuildMenu(submenu.get());
  auto items = Items(submenu.get());
  ASSERT_EQ(items.size(), 6u);
  auto entries = Items(items[3].popup);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, ID_SENDTO_EMPTY);
  EXPECT_EQ(entries[0].text, "(empty)");
  EXPECT_TRUE(entries[0].state & MF_GRAYED);
  EXPECT_TRUE(entries[0].state & MF_DISABLED);
}

TEST_F(FakeShellMenu, RunCommandInvokesTheShellCommandByItsOffset) {
  kit::unique_hmenu submenu(NotAvailableMenu());
  CFileShellMenu menu(owner_.get(), file_);
  menu.RunCommand(20003);  // before the menu is built there is nothing to invoke
  EXPECT_EQ(fake_->invoked, 0);
  menu.BuildMenu(submenu.get());

  for (UINT offset : {0u, 5u, 9999u}) {
    fake_->invoked = 0;
    menu.RunCommand(ID_SHELL_FIRST + offset);
    ASSERT_TRUE(shell::WaitForVerbThreads(5000));
    ASSERT_EQ(fake_->invoked, 1) << offset;
    const CMINVOKECOMMANDINFO& info = fake_->lastInvoke;
    EXPECT_EQ(info.cbSize, sizeof(CMINVOKECOMMANDINFO));
    EXPECT_EQ(info.fMask, 0u);
    // The verb's thread gives it no owner: its window would disable one of the IDE's.
    EXPECT_EQ(info.hwnd, nullptr);
    EXPECT_NE(fake_->invokedOnThread, ::GetCurrentThreadId());
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(info.lpVerb), offset);
    EXPECT_EQ(info.lpParameters, nullptr);
    EXPECT_EQ(info.lpDirectory, nullptr);
    EXPECT_EQ(info.nShow, SW_SHOWNORMAL);
    EXPECT_EQ(info.dwHotKey, 0u);
    EXPECT_EQ(info.hIcon, nullptr);
  }
#ifndef _WIN64
  EXPECT_EQ(sizeof(CMINVOKECOMMANDINFO), 36u);
#endif
  // Ids that are neither shell commands nor Send To entries invoke nothing.
  fake_->invoked = 0;
  for (UINT id : {0u, 19999u, 32808u, 40000u}) menu.RunCommand(id);
  ASSERT_TRUE(shell::WaitForVerbThreads(5000));
  EXPECT_EQ(fake_->invoked, 0);
}

}  // namespace
