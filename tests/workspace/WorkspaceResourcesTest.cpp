#include <gtest/gtest.h>
#include <windows.h>

#include "kit/Handles.h"

namespace {

// The package's five tab images: 16 x 16 in 16 colours, light grey where they are clear.
TEST(WorkspaceResources, ThePackageCarriesFiveSixteenColourBitmaps) {
  kit::unique_hmodule pkg(::LoadLibraryExA(TSYEX_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(pkg) << TSYEX_PATH;
  for (int id = 2000; id <= 2004; ++id) {
    SCOPED_TRACE(id);
    HRSRC res = ::FindResourceA(pkg.get(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    ASSERT_TRUE(res);
    const auto* info = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(pkg.get(), res)));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->biWidth, 16);
    EXPECT_EQ(info->biHeight, 16);
    EXPECT_EQ(info->biBitCount, 4);
    // Every picture leaves part of its square clear, in the mask colour.
    const auto* palette =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + info->biSize);
    const BYTE* pixels = reinterpret_cast<const BYTE*>(palette + 16);
    int clear = 0;
    for (int i = 0; i < 16 * 16; ++i) {
      const RGBQUAD& c = palette[i % 2 ? pixels[i / 2] & 0x0F : pixels[i / 2] >> 4];
      if (c.rgbRed == 192 && c.rgbGreen == 192 && c.rgbBlue == 192) ++clear;
    }
    EXPECT_GT(clear, 0);
    EXPECT_LT(clear, 16 * 16);
  }
  EXPECT_FALSE(::FindResourceA(pkg.get(), MAKEINTRESOURCEA(2005), MAKEINTRESOURCEA(2)));
}

}  // namespace
