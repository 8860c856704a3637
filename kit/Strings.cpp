#include "kit/Strings.h"

#include <oleauto.h>

#include <vector>

#include "kit/Module.h"

namespace kit {

std::wstring Widen(std::string_view ansi) {
  if (ansi.empty()) return {};
  // The length is passed explicitly, so the view needs no terminating null and none is counted in
  // n.
  int n = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
  return out;
}

BSTR AllocBstr(std::string_view ansi) {
  std::wstring w = Widen(ansi);
  // Empty text still gives a non-null, zero-length BSTR, so null here means the allocation failed.
  return ::SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

std::string FromBstr(BSTR b) {
  if (!b) return {};
  return Narrow(std::wstring_view(b, ::SysStringLen(b)));
}

std::string LoadResString(UINT id) {
  // A pointer to the resource itself avoids guessing a buffer size.
  const wchar_t* p = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the read-only resource text in p.
  // That text need not end in a null, so the returned length must bound it.
  int n = ::LoadStringW(ResourceModule(), id, reinterpret_cast<LPWSTR>(&p), 0);
  if (n <= 0 || !p) return {};
  return Narrow(std::wstring_view(p, static_cast<size_t>(n)));
}

std::string GetWindowTextString(HWND hwnd) {
  int n = ::GetWindowTextLengthA(hwnd);
  if (n <= 0) return {};
  // One extra char holds the terminating null, which GetWindowTextA writes but does not count.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  int got = ::GetWindowTextA(hwnd, buf.data(), n + 1);
  return std::string(buf.data(), static_cast<size_t>(got > 0 ? got : 0));
}

std::string GetClassNameString(HWND hwnd) {
  char buf[261] = {};
  int n = ::GetClassNameA(hwnd, buf, sizeof(buf));
  return std::string(buf, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace kit
