/*
 * Tests the item id list wrapper, the conversion of shell display names to ANSI text, and the
 * shell objects the process keeps. The splitting test uses lists built byte by byte, with one
 * helper writing them and another reading the element sizes back, so its expectations are plain
 * size vectors. The parsing, failure and Send To tests run against the real shell.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/ComPtr.h"
#include "shell/ShellItemId.h"
#include "shell/ShellObjects.h"

namespace {

// A list of hand-made elements, each cb bytes long with payload bytes of its index.
void MakeList(CShellItemId& id, const std::vector<USHORT>& sizes) {
  // Starts with the two bytes of the terminating zero cb: sizes 6, 10 and 4 need 22 bytes.
  size_t total = sizeof(USHORT);
  for (USHORT s : sizes) total += s;
  auto* p = reinterpret_cast<BYTE*>(id.Allocate(total));
  ASSERT_NE(p, nullptr);
  // Zeroing the block also writes the terminator, as the loop stops just before the last two
  // bytes.
  std::memset(p, 0, total);
  for (size_t i = 0; i < sizes.size(); ++i) {
    std::memcpy(p, &sizes[i], sizeof(USHORT));
    // Each size counts its own cb field, so it must be at least 2; a smaller one would wrap this
    // length to a huge value.
    std::memset(p + sizeof(USHORT), static_cast<int>(i + 1), sizes[i] - sizeof(USHORT));
    p += sizes[i];
  }
}

// Steps from element to element by cb until it meets a zero, so a list that was not terminated
// would be read past its end.
std::vector<USHORT> Elements(const CShellItemId& id) {
  std::vector<USHORT> out;
  if (id.IsEmpty()) return out;
  for (const SHITEMID* item = &id.Get()->mkid; item->cb;
       item = reinterpret_cast<const SHITEMID*>(reinterpret_cast<const BYTE*>(item) + item->cb))
    out.push_back(item->cb);
  return out;
}

TEST(ShellItemId, SplitGivesTheParentAndTheLastElementEachTerminated) {
  // A single element has no parent, so {8} splits into an empty parent and {8}; an empty list
  // gives two empty halves.
  struct Case {
    std::vector<USHORT> list, parent, last;
  } cases[] = {
      {{6, 10, 4}, {6, 10}, {4}},
      {{8}, {}, {8}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    CShellItemId id, parent, last;
    // For the empty case id stays as constructed instead of holding a bare terminator.
    if (!c.list.empty()) MakeList(id, c.list);
    MakeList(parent, {12});  // whatever was held before goes
    id.Split(parent, last);
    EXPECT_EQ(Elements(parent), c.parent) << c.list.size();
    EXPECT_EQ(Elements(last), c.last) << c.list.size();
    // Byte 2 is the first after cb. For {6, 10, 4} it must be 3, the payload MakeList gave the
    // third element.
    if (!c.last.empty()) {
      // The last element's payload is the list's last one, not a neighbour's.
      EXPECT_EQ(reinterpret_cast<const BYTE*>(last.Get())[2], static_cast<BYTE>(c.list.size()));
    }
  }
}

TEST(ShellItemId, ParseRefusesAPathThatDoesNotFitTheShellBuffer) {
  kit::ComPtr<IShellFolder> desktop;
  ASSERT_HRESULT_SUCCEEDED(::SHGetDesktopFolder(desktop.put()));
  CShellItemId id;
  // This success fills id, which gives the emptiness check after the failed parse something to
  // prove.
  EXPECT_HRESULT_SUCCEEDED(id.Parse("C:\\windows", desktop.get()));
  EXPECT_FALSE(id.IsEmpty());
  // A failed parse leaves nothing behind from the earlier one.
  EXPECT_EQ(id.Parse("C:\\" + std::string(MAX_PATH, 'x'), desktop.get()), E_INVALIDARG);
  EXPECT_TRUE(id.IsEmpty());
  EXPECT_EQ(id.Parse("C:\\windows", nullptr), E_POINTER);
}

TEST(ShellItemId, GetUIObjectOfAnEmptyListFails) {
  kit::ComPtr<IShellFolder> desktop;
  ASSERT_HRESULT_SUCCEEDED(::SHGetDesktopFolder(desktop.put()));
  CShellItemId id;
  // Seeded with a non-null value so that the null check below shows the failing call cleared it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_HRESULT_FAILED(id.GetUIObject(IID_IContextMenu, &out, nullptr, desktop.get()));
  EXPECT_EQ(out, nullptr);
}

}  // namespace

namespace {

TEST(ShellText, DisplayNamesBecomeAnsiTextOfAtMostMaxPathBytes) {
  auto wide = [](const std::wstring& s) {
    STRRET r{};
    r.uType = STRRET_WSTR;
    // The text must come from the COM task allocator because the conversion frees it.
    r.pOleStr = static_cast<LPWSTR>(::CoTaskMemAlloc((s.size() + 1) * sizeof(wchar_t)));
    std::memcpy(r.pOleStr, s.c_str(), (s.size() + 1) * sizeof(wchar_t));
    return r;
  };
  STRRET shortWide = wide(L"Desktop (create shortcut)");
  EXPECT_EQ(shell::StrRetToAnsi(shortWide, nullptr), "Desktop (create shortcut)");
  EXPECT_EQ(shortWide.pOleStr, nullptr) << "the wide text is freed";
  // 1000 characters are cut to 259, leaving room for the terminator in MAX_PATH (260) bytes.
  STRRET longWide = wide(std::wstring(1000, L'w'));
  EXPECT_EQ(shell::StrRetToAnsi(longWide, nullptr), std::string(MAX_PATH - 1, 'w'));

  STRRET cstr{};
  cstr.uType = STRRET_CSTR;
  std::strcpy(cstr.cStr, "Mail recipient");
  EXPECT_EQ(shell::StrRetToAnsi(cstr, nullptr), "Mail recipient");

  // The offset form reads from the entry's own list.
  BYTE entry[32] = {};
  // The element is 20 bytes long, so "Printer" at offset 6 ends inside it and the zeroed bytes at
  // 20 terminate the list.
  entry[0] = 20;
  std::strcpy(reinterpret_cast<char*>(entry + 6), "Printer");
  STRRET offset{};
  offset.uType = STRRET_OFFSET;
  // The offset counts from the start of the list, cb included, not from the payload.
  offset.uOffset = 6;
  EXPECT_EQ(shell::StrRetToAnsi(offset, reinterpret_cast<LPCITEMIDLIST>(entry)), "Printer");
}

// The location is compared as a path, since two id lists for one folder need not match byte for
// byte.
TEST(ShellObjects, TheProcessKeepsTheUsersSendToFolder) {
  ASSERT_NE(shell::DesktopFolder(), nullptr);
  ASSERT_NE(shell::Allocator(), nullptr);
  ASSERT_FALSE(shell::SendToLocation().IsEmpty());
  ASSERT_NE(shell::SendToFolder(), nullptr);
  char want[MAX_PATH] = {}, got[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_SENDTO, nullptr, 0, want)));
  ASSERT_TRUE(::SHGetPathFromIDListA(shell::SendToLocation().Get(), got));
  EXPECT_STREQ(got, want);
}

}  // namespace
