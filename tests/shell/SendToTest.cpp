/*
 * Tests how CFileShellMenu lists a Send To folder in a popup menu and drops the document on the
 * entry chosen. AddFolderItems fills the menu, counts ids up through the caller's next and records
 * them in m_idMap; RunCommand then gets an id from that same object. The folders and files are
 * real temporary ones. For the drop tests an InterceptingFolder wraps the real desktop folder and
 * supplies a drop target that records its calls, so nothing is really sent anywhere.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

#include "ShellFakes.h"
#include "kit/Handles.h"
#include "shell/FileShellMenu.h"
#include "support/Sandbox.h"

using namespace shelltest;
using testing_support::TempDir;

namespace {

// GetMenuItemID reports (UINT)-1 for an item that opens a submenu.
constexpr UINT kPopup = static_cast<UINT>(-1);

// Entries are matched by the start of their names because the shell may show them with or without
// the extension, depending on the user's settings. Starting rfind at 0 allows a match at the front
// only.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// A Send To folder: two files at the top, "Sub" holding one file, "Void" holding nothing.
class SendToFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.File("Alpha.txt", "a");
    dir_.File("Beta.txt", "b");
    ASSERT_TRUE(::CreateDirectoryA((dir_.path() + "\\Sub").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((dir_.path() + "\\Void").c_str(), nullptr));
    // Has to follow the creation of "Sub", the folder it goes into.
    dir_.File("Sub\\Gamma.txt", "g");
    folder_ = BindPath(dir_.path());
    ASSERT_TRUE(folder_);
  }

  TempDir dir_;
  kit::ComPtr<IShellFolder> folder_;
};

TEST_F(SendToFolder, SubfoldersComeFirstThenFilesEachWithItsOwnId) {
  kit::unique_hmenu menu(::CreatePopupMenu());
  CFileShellMenu shellMenu(nullptr, "");
  UINT next = ID_SENDTO_FIRST;
  shellMenu.AddFolderItems(menu.get(), folder_.get(), &next);

  auto items = Items(menu.get());
  ASSERT_EQ(items.size(), 4u);
  // Collected in a set: the test wants the subfolders before the files but leaves the order among
  // them open.
  std::set<std::string> folders{items[0].text, items[1].text};
  EXPECT_EQ(folders, (std::set<std::string>{"Sub", "Void"}));
  EXPECT_EQ(items[0].id, kPopup);
  EXPECT_EQ(items[1].id, kPopup);
  std::set<std::string> files;
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_NE(items[i].id, kPopup);
    // Four letters are enough to tell the files apart and stay clear of the extension, which may
    // be hidden.
    files.insert(items[i].text.substr(0, 4));
  }
  EXPECT_EQ(files, (std::set<std::string>{"Alph", "Beta"}));

  // The two subfolders may come in either order, so each popup is picked by the caption of the
  // first item.
  HMENU sub = items[items[0].text == "Sub" ? 0 : 1].popup;
  HMENU empty = items[items[0].text == "Sub" ? 1 : 0].popup;
  auto subItems = Items(sub);
  ASSERT_EQ(subItems.size(), 1u);
  EXPECT_TRUE(StartsWith(subItems[0].text, "Gamma")) << subItems[0].text;

  auto emptyItems = Items(empty);
  ASSERT_EQ(emptyItems.size(), 1u);
  EXPECT_EQ(emptyItems[0].text, "(empty)");
  EXPECT_EQ(emptyItems[0].id, ID_SENDTO_EMPTY);
  // The placeholder must be both grayed and disabled, so that it cannot be chosen.
  EXPECT_EQ(emptyItems[0].state & (MF_GRAYED | MF_DISABLED), static_cast<UINT>(MF_GRAYED | MF_DISABLED));

  // Three file entries, three distinct ids from 30000, each mapped to its file's own list.
  std::set<UINT> ids{subItems[0].id, items[2].id, items[3].id};
  EXPECT_EQ(ids, (std::set<UINT>{30000, 30001, 30002}));
  // Neither the subfolders nor "(empty)" used up a number: three files move next from 30000 to
  // 30003.
  EXPECT_EQ(next, 30003u);
  ASSERT_EQ(shellMenu.m_idMap.size(), 3u);
  for (UINT id : ids) {
    ASSERT_EQ(shellMenu.m_idMap.count(id), 1u);
    EXPECT_FALSE(shellMenu.m_idMap[id]->IsEmpty()) << id;
  }
}

TEST(SendToListing, AFolderWithNothingOrNoFolderListsOnlyEmpty) {
  TempDir dir;
  kit::ComPtr<IShellFolder> realEmpty = BindPath(dir.path());
  ASSERT_TRUE(realEmpty);
  // A null folder must behave just like a real one without entries.
  for (IShellFolder* folder : {realEmpty.get(), static_cast<IShellFolder*>(nullptr)}) {
    kit::unique_hmenu menu(::CreatePopupMenu());
    CFileShellMenu shellMenu(nullptr, "");
    UINT next = ID_SENDTO_FIRST;
    shellMenu.AddFolderItems(menu.get(), folder, &next);
    auto items = Items(menu.get());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, ID_SENDTO_EMPTY);
    EXPECT_EQ(items[0].text, "(empty)");
    // The placeholder has a fixed id, so next stays where it was and nothing is recorded in the
    // map.
    EXPECT_EQ(next, ID_SENDTO_FIRST);
    EXPECT_TRUE(shellMenu.m_idMap.empty());
  }
}

// Of 2003 files only 2000 are listed, taking the ids 30000 to 31999. next then stands at 32000,
// which is ID_SENDTO_EMPTY; one more entry would collide with the placeholder's id.
TEST(SendToListing, StopsAfterTwoThousandEntries) {
  TempDir dir;
  for (int i = 0; i < 2003; ++i) dir.File("f" + std::to_string(i) + ".txt");
  kit::ComPtr<IShellFolder> folder = BindPath(dir.path());
  ASSERT_TRUE(folder);
  kit::unique_hmenu menu(::CreatePopupMenu());
  CFileShellMenu shellMenu(nullptr, "");
  UINT next = ID_SENDTO_FIRST;
  shellMenu.AddFolderItems(menu.get(), folder.get(), &next);
  auto items = Items(menu.get());
  ASSERT_EQ(items.size(), 2000u);
  EXPECT_EQ(items.front().id, ID_SENDTO_FIRST);
  EXPECT_EQ(items.back().id, ID_SENDTO_LAST);
  EXPECT_EQ(next, ID_SENDTO_EMPTY);
  EXPECT_EQ(shellMenu.m_idMap.size(), 2000u);
}

// The document and the Send To folder are real; the entry's drop target is ours.
class SendToDrop : public SendToFolder {
 protected:
  void SetUp() override {
    SendToFolder::SetUp();
    doc_ = docDir_.File("report.txt", "contents");
    target_ = new RecordingDropTarget;
    // with_ takes over the reference that new created; target_ remains a plain pointer for setting
    // up and reading the recorder.
    with_.dropTarget = kit::ComPtr<IDropTarget>::Attach(target_);
    kit::ComPtr<IShellFolder> real;
    ASSERT_HRESULT_SUCCEEDED(::SHGetDesktopFolder(real.put()));
    // The wrapper keeps the real desktop folder for its work and gets a pointer to with_, which
    // therefore has to outlive it.
    desktop_.emplace(kit::ComPtr<IShellFolder>::Attach(new InterceptingFolder(real.get(), &with_)));
  }
  // Ends the replacement while with_ and the folders still exist.
  void TearDown() override { desktop_.reset(); }

  // Lists the Send To folder for doc and returns the id of the entry named like prefix.
  UINT List(CFileShellMenu& menu, HMENU popup, const std::string& prefix) {
    // The listing must be done on the same menu object that later runs the command, since the ids
    // are recorded in it. Returns 0 when no entry matches, which is never an id handed out here.
    UINT next = ID_SENDTO_FIRST;
    menu.AddFolderItems(popup, folder_.get(), &next);
    for (auto& item : Items(popup))
      if (StartsWith(item.text, prefix)) return item.id;
    return 0;
  }

  TempDir docDir_;
  std::string doc_;
  RecordingDropTarget* target_ = nullptr;  // owned by with_
  Interceptions with_;
  std::optional<ScopedDesktop> desktop_;
};

// A drop needs both a DragEnter that succeeds and an effect other than 0. When either is missing
// the target gets DragLeave instead, even if, as in the last case, it named an effect while
// failing.
TEST_F(SendToDrop, ChoosingAnEntryDropsTheDocumentOnIt) {
  struct Case {
    const char* what;
    DWORD accept;
    HRESULT enter;
    std::vector<std::string> calls;
  } cases[] = {
      {"accepted", DROPEFFECT_COPY, S_OK, {"DragEnter", "Drop"}},
      {"no effect", 0, S_OK, {"DragEnter", "DragLeave"}},
      {"enter fails", DROPEFFECT_COPY, E_FAIL, {"DragEnter", "DragLeave"}},
  };
  for (const Case& c : cases) {
    // One recorder serves all the cases, so the traces of the previous one are cleared first.
    target_->calls.clear();
    target_->droppedFile.clear();
    with_.dropTargetsAskedFor.clear();
    target_->acceptEffect = c.accept;
    target_->enterResult = c.enter;
    kit::unique_hmenu popup(::CreatePopupMenu());
    CFileShellMenu menu(nullptr, doc_);
    UINT beta = List(menu, popup.get(), "Beta");
    ASSERT_NE(beta, 0u);
    menu.RunCommand(beta);

    EXPECT_EQ(target_->calls, c.calls) << c.what;
    // Exactly one target may be asked for, that of the chosen file, although the menu lists
    // others.
    ASSERT_EQ(with_.dropTargetsAskedFor.size(), 1u) << c.what;
    EXPECT_EQ(with_.dropTargetsAskedFor[0], dir_.path() + "\\Beta.txt") << c.what;
    // The target is offered copy, move and link together, as in a drag with the left button held
    // at point 0,0.
    EXPECT_EQ(target_->enterEffect, static_cast<DWORD>(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK));
    EXPECT_EQ(target_->enterKeys, static_cast<DWORD>(MK_LBUTTON));
    EXPECT_EQ(target_->enterPoint.x, 0);
    EXPECT_EQ(target_->enterPoint.y, 0);
    if (c.calls.back() == "Drop") {
      EXPECT_EQ(target_->droppedFile, doc_) << c.what;
    }
  }
}

TEST_F(SendToDrop, NothingIsDroppedForAnUnknownIdOrADocumentThatIsNotThere) {
  {
    kit::unique_hmenu popup(::CreatePopupMenu());
    CFileShellMenu menu(nullptr, doc_);
    List(menu, popup.get(), "Beta");
    // 31999 lies inside the id range but is not handed out for three files; the placeholder's id
    // is in the menu, under "Void", yet stands for no file.
    menu.RunCommand(31999);
    menu.RunCommand(ID_SENDTO_EMPTY);
  }
  {
    kit::unique_hmenu popup(::CreatePopupMenu());
    // Here the entry is valid and the document is what is missing: "gone.txt" is not created in
    // the folder.
    CFileShellMenu menu(nullptr, docDir_.path() + "\\gone.txt");
    menu.RunCommand(List(menu, popup.get(), "Beta"));
  }
  // Not even a DragEnter may reach the target in either situation.
  EXPECT_TRUE(target_->calls.empty());
}

}  // namespace
