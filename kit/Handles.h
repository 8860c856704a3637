#pragma once
// Move-only owners for Win32 handles: one template, one line per handle type.
#include <windows.h>

#include <utility>

namespace kit {

template <typename H, auto Close, H Null = H{}>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(H h) : h_(h) {}
  UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    reset(o.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  H get() const { return h_; }
  explicit operator bool() const { return h_ != Null; }
  H release() { return std::exchange(h_, Null); }
  void reset(H h = Null) {
    H old = std::exchange(h_, h);
    if (old != Null) Close(old);
  }
  // For out-parameters: frees what is held first.
  H* put() {
    reset();
    return &h_;
  }

 private:
  H h_ = Null;
};

inline void DeleteGdiObject(HGDIOBJ h) {
  ::DeleteObject(h);
}
inline void CloseRegKey(HKEY h) {
  ::RegCloseKey(h);
}
inline void DestroyMenuHandle(HMENU h) {
  ::DestroyMenu(h);
}
inline void DeleteDcHandle(HDC h) {
  ::DeleteDC(h);
}
inline void CloseKernelHandle(HANDLE h) {
  ::CloseHandle(h);
}
inline void DestroyIconHandle(HICON h) {
  ::DestroyIcon(h);
}
inline void DestroyWindowHandle(HWND h) {
  ::DestroyWindow(h);
}
inline void FreeModuleHandle(HMODULE h) {
  ::FreeLibrary(h);
}

using unique_hfont = UniqueHandle<HFONT, DeleteGdiObject>;
using unique_hpen = UniqueHandle<HPEN, DeleteGdiObject>;
using unique_hbrush = UniqueHandle<HBRUSH, DeleteGdiObject>;
using unique_hrgn = UniqueHandle<HRGN, DeleteGdiObject>;
using unique_hbitmap = UniqueHandle<HBITMAP, DeleteGdiObject>;
using unique_hkey = UniqueHandle<HKEY, CloseRegKey>;
using unique_hmenu = UniqueHandle<HMENU, DestroyMenuHandle>;
using unique_hdc = UniqueHandle<HDC, DeleteDcHandle>;  // CreateCompatibleDC / CreateDC
using unique_handle = UniqueHandle<HANDLE, CloseKernelHandle>;
using unique_hicon = UniqueHandle<HICON, DestroyIconHandle>;
using unique_hwnd = UniqueHandle<HWND, DestroyWindowHandle>;
using unique_hmodule = UniqueHandle<HMODULE, FreeModuleHandle>;

// A window DC: remembers its window for ReleaseDC.
class WindowDC {
 public:
  explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  // GetDCEx with these DCX_ flags and no clip region.
  WindowDC(HWND hwnd, DWORD flags) : hwnd_(hwnd), dc_(::GetDCEx(hwnd, nullptr, flags)) {}
  ~WindowDC() {
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// A paint DC: BeginPaint in the constructor, EndPaint in the destructor.
class PaintDC {
 public:
  explicit PaintDC(HWND hwnd) : hwnd_(hwnd) { dc_ = ::BeginPaint(hwnd, &ps_); }
  ~PaintDC() { ::EndPaint(hwnd_, &ps_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC get() const { return dc_; }
  const PAINTSTRUCT& paint() const { return ps_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back when it goes.
class SelectObjectGuard {
 public:
  SelectObjectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? ::SelectObject(dc, obj) : nullptr) {}
  ~SelectObjectGuard() {
    if (old_) ::SelectObject(dc_, old_);
  }
  SelectObjectGuard(const SelectObjectGuard&) = delete;
  SelectObjectGuard& operator=(const SelectObjectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// SaveDC/RestoreDC around a block of drawing.
class SavedDC {
 public:
  explicit SavedDC(HDC dc) : dc_(dc), id_(::SaveDC(dc)) {}
  ~SavedDC() {
    if (id_) ::RestoreDC(dc_, id_);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC dc_;
  int id_;
};

}  // namespace kit
