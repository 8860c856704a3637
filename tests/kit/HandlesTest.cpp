/*
 * Checks that the owning wrappers for GDI objects, menus, registry keys and COM references give
 * back what they hold. Each test keeps a raw handle or a bare count beside the owner, lets the
 * owner go, then asks Windows or the counter what became of the resource. The raw copies are only
 * queried, not freed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/ComPtr.h"
#include "kit/Handles.h"

namespace {

TEST(Handles, GdiObjectsAreDeletedWhenTheirOwnersGo) {
  std::vector<HGDIOBJ> raw;
  {
    std::vector<kit::unique_hfont> fonts;
    std::vector<kit::unique_hpen> pens;
    std::vector<kit::unique_hbrush> brushes;
    std::vector<kit::unique_hrgn> regions;
    for (int i = 0; i < 200; ++i) {
      LOGFONTA lf{};
      lf.lfHeight = 10 + i % 5;
      fonts.emplace_back(::CreateFontIndirectA(&lf));
      pens.emplace_back(::CreatePen(PS_SOLID, 1, RGB(i, 0, 0)));
      brushes.emplace_back(::CreateSolidBrush(RGB(0, i, 0)));
      regions.emplace_back(::CreateRectRgn(0, 0, i + 1, i + 1));
      raw.insert(raw.end(),
                 {fonts.back().get(), pens.back().get(), brushes.back().get(), regions.back().get()});
    }
    // GetObjectType answers 0 for a handle that names no object. Without this check a failed
    // creation would also pass the test after the block.
    for (HGDIOBJ h : raw) ASSERT_NE(::GetObjectType(h), 0u);
  }
  for (HGDIOBJ h : raw) EXPECT_EQ(::GetObjectType(h), 0u);
}

TEST(Handles, MoveTransfersOwnershipAndPutFreesWhatWasHeld) {
  kit::unique_hpen a(::CreatePen(PS_SOLID, 1, 0));
  HPEN first = a.get();
  kit::unique_hpen b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b.get(), first);
  *b.put() = ::CreatePen(PS_SOLID, 2, 0);
  // put() has to delete the held pen before it hands out the slot; otherwise the assignment would
  // overwrite the only owner of first.
  EXPECT_EQ(::GetObjectType(first), 0u);
  EXPECT_NE(::GetObjectType(b.get()), 0u);
}

TEST(Handles, SelectionGuardPutsThePreviousObjectBack) {
  kit::unique_hdc dc(::CreateCompatibleDC(nullptr));
  HGDIOBJ before = ::GetCurrentObject(dc.get(), OBJ_PEN);
  kit::unique_hpen pen(::CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  {
    // The guard's scope ends before pen's, so the old pen is back in the DC when the red one is
    // deleted; GDI does not delete a pen that is still selected.
    kit::SelectObjectGuard sel(dc.get(), pen.get());
    EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
  }
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_PEN), before);
}

TEST(Handles, MenusAndKeysAreReleased) {
  std::vector<HMENU> menus;
  {
    std::vector<kit::unique_hmenu> owned;
    for (int i = 0; i < 50; ++i) {
      owned.emplace_back(::CreatePopupMenu());
      menus.push_back(owned.back().get());
    }
    for (HMENU m : menus) ASSERT_TRUE(::IsMenu(m));
  }
  for (HMENU m : menus) EXPECT_FALSE(::IsMenu(m));

  kit::unique_hkey key;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key.put()), ERROR_SUCCESS);
  HKEY raw = key.get();
  key.reset();
  DWORD n = 0;
  EXPECT_NE(::RegQueryInfoKeyA(raw, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
}

// A COM object that counts its references.
struct Counted : IUnknown {
  // Starts at 1 for the test's own hold on a stack object, so balanced pointers end at 1, and
  // Release must not delete.
  ULONG refs = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

TEST(Handles, ComPointersBalanceTheirReferences) {
  Counted obj;
  {
    kit::ComPtr<IUnknown> a(&obj);
    EXPECT_EQ(obj.refs, 2u);
    kit::ComPtr<IUnknown> b = a;
    EXPECT_EQ(obj.refs, 3u);
    // The move takes over b's reference: the 3 are the test's, a's and c's.
    kit::ComPtr<IUnknown> c(std::move(b));
    EXPECT_EQ(obj.refs, 3u);
  }
  EXPECT_EQ(obj.refs, 1u);
}

}  // namespace
