#include "kit/CoolMenuManager.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "kit/Module.h"

namespace {

// A toolbar resource, in either of the layouts resource compilers write: WORDs (version 1,
// image width and height, button count, then the command ids) or DWORDs without the version
// (width, height, count, ids). A 0 id is a separator, which has no image.
struct Toolbar {
  UINT width = 0, height = 0;
  std::vector<UINT> ids;
};

template <typename T>
bool ReadToolbarFields(const BYTE* bytes, DWORD size, size_t skip, Toolbar* out) {
  if (size < skip) return false;
  const size_t available = (size - skip) / sizeof(T);
  const T* fields = reinterpret_cast<const T*>(bytes + skip);
  if (available < 3 || fields[2] > available - 3) return false;
  const size_t count = fields[2];
  out->width = fields[0];
  out->height = fields[1];
  out->ids.assign(fields + 3, fields + 3 + count);
  return true;
}

bool ParseToolbar(const void* data, DWORD size, Toolbar* out) {
  const auto* bytes = static_cast<const BYTE*>(data);
  if (size >= sizeof(WORD) && *reinterpret_cast<const WORD*>(bytes) == 1 &&
      ReadToolbarFields<WORD>(bytes, size, sizeof(WORD), out))
    return true;
  return ReadToolbarFields<DWORD>(bytes, size, 0, out);
}

const COLORREF kToolbarBackground = RGB(192, 192, 192);

// The whole image strip as top-down 32-bit pixels (0x00RRGGBB).
bool ReadPixels(HBITMAP bitmap, int* width, int* height, std::vector<DWORD>* pixels) {
  BITMAP bm{};
  if (!::GetObjectA(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  pixels->assign(static_cast<size_t>(bm.bmWidth) * bm.bmHeight, 0);
  kit::unique_hdc dc(::CreateCompatibleDC(nullptr));
  if (!dc) return false;
  if (!::GetDIBits(dc.get(), bitmap, 0, bm.bmHeight, pixels->data(), &bi, DIB_RGB_COLORS)) return false;
  *width = bm.bmWidth;
  *height = bm.bmHeight;
  return true;
}

// One image cut from the strip, its background turned into the menu colour.
kit::unique_hbitmap CutImage(const std::vector<DWORD>& pixels, int stripWidth, int left, int w, int h) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  kit::unique_hbitmap image(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!image || !bits) return {};
  COLORREF menu = ::GetSysColor(COLOR_MENU);
  DWORD menuPixel = (GetRValue(menu) << 16) | (GetGValue(menu) << 8) | GetBValue(menu);
  DWORD background = (GetRValue(kToolbarBackground) << 16) | (GetGValue(kToolbarBackground) << 8) |
                     GetBValue(kToolbarBackground);
  auto* out = static_cast<DWORD*>(bits);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      DWORD p = pixels[static_cast<size_t>(y) * stripWidth + left + x] & 0x00FFFFFF;
      out[y * w + x] = p == background ? menuPixel : p;
    }
  }
  return image;
}

}  // namespace

CCoolMenuManager::~CCoolMenuManager() {
  HookWindow(nullptr);
}

void CCoolMenuManager::Install(HWND hwnd) {
  if (GetHwnd() == hwnd) return;
  HookWindow(nullptr);
  if (hwnd) HookWindow(hwnd);
}

// The images of one toolbar, cut once and shared: every strip of a module loads the same
// toolbar, and each set is some thirty GDI bitmaps.
struct CCoolMenuManager::ImageSet {
  std::vector<kit::unique_hbitmap> bitmaps;
  std::map<UINT, HBITMAP> images;
};

namespace {

// The menu colour is part of the key: it is baked into each image's background.
using SetKey = std::tuple<HINSTANCE, UINT, COLORREF>;

template <typename Set>
std::map<SetKey, std::weak_ptr<Set>>& SharedSets() {
  static std::map<SetKey, std::weak_ptr<Set>> sets;
  return sets;
}

}  // namespace

std::shared_ptr<const CCoolMenuManager::ImageSet> CCoolMenuManager::MakeImageSet(HINSTANCE module, UINT id) {
  HRSRC res = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(241));
  HGLOBAL loaded = res ? ::LoadResource(module, res) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  Toolbar toolbar;
  if (!data || !ParseToolbar(data, ::SizeofResource(module, res), &toolbar) || toolbar.width == 0)
    return nullptr;
  kit::unique_hbitmap strip(static_cast<HBITMAP>(
      ::LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!strip) return nullptr;
  int width = 0, height = 0;
  std::vector<DWORD> pixels;
  if (!ReadPixels(strip.get(), &width, &height, &pixels)) return nullptr;
  const int w = static_cast<int>(toolbar.width);
  const int h = std::min<int>(static_cast<int>(toolbar.height), height);
  auto set = std::make_shared<ImageSet>();
  int image = 0;
  for (UINT cmd : toolbar.ids) {
    if (cmd == 0) continue;  // a separator
    int left = image++ * w;
    if (left + w > width) break;
    kit::unique_hbitmap bmp = CutImage(pixels, width, left, w, h);
    if (!bmp) continue;
    set->images[cmd] = bmp.get();
    set->bitmaps.push_back(std::move(bmp));
  }
  return set;
}

BOOL CCoolMenuManager::LoadToolbar(UINT id) {
  // The images already made serve again: a strip made anew loads its toolbar once more.
  if (m_loadedId == id && m_set) return TRUE;
  HINSTANCE module = kit::ResourceModule();
  std::weak_ptr<const ImageSet>& shared =
      SharedSets<const ImageSet>()[{module, id, ::GetSysColor(COLOR_MENU)}];
  std::shared_ptr<const ImageSet> set = shared.lock();
  if (!set) set = MakeImageSet(module, id);
  if (!set) return FALSE;
  shared = set;
  // Another toolbar replaces the images: one set at a time.
  m_set = std::move(set);
  m_loadedId = id;
  return TRUE;
}

HBITMAP CCoolMenuManager::GetImage(UINT id) const {
  if (!m_set) return nullptr;
  auto it = m_set->images.find(id);
  return it == m_set->images.end() ? nullptr : it->second;
}

size_t CCoolMenuManager::GetImageCount() const {
  return m_set ? m_set->images.size() : 0;
}

void CCoolMenuManager::ApplyImages(HMENU menu) const {
  int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!::GetMenuItemInfoA(menu, i, TRUE, &info)) continue;
    if (info.hSubMenu) {
      ApplyImages(info.hSubMenu);
      continue;
    }
    HBITMAP image = GetImage(info.wID);
    if (!image) continue;
    MENUITEMINFOA set{};
    set.cbSize = sizeof(set);
    set.fMask = MIIM_BITMAP;
    set.hbmpItem = image;
    ::SetMenuItemInfoA(menu, i, TRUE, &set);
  }
}

LRESULT CCoolMenuManager::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITMENUPOPUP) ApplyImages(reinterpret_cast<HMENU>(wp));
  return CSubclassWnd::WindowProc(msg, wp, lp);
}
