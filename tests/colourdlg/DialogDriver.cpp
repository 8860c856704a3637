#include "DialogDriver.h"

#include "kit/ColourPopup.h"
#include "kit/Handles.h"
#include "kit/Strings.h"

namespace colourtest {
namespace {

struct Search {
  const char* cls;
  const char* caption;
  HWND found = nullptr;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first match
// wins. Hidden windows are passed over, and a null caption matches any title.
BOOL CALLBACK FindWindowProc(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  if (!::IsWindowVisible(hwnd) || kit::GetClassNameString(hwnd) != s->cls) return TRUE;
  if (s->caption && kit::GetWindowTextString(hwnd) != s->caption) return TRUE;
  s->found = hwnd;
  return FALSE;
}

}  // namespace

// Members are initialised in declaration order, and the ticker is declared last, so the state Tick
// uses is ready before a tick can come.
StepDriver::StepDriver(std::vector<Step> steps, DWORD timeoutMs)
    : steps_(std::move(steps)),
      start_(::GetTickCount()),
      timeout_(timeoutMs),
      ticker_(30, [this] { return Tick(); }) {}

StepDriver::~StepDriver() = default;

bool StepDriver::Tick() {
  // The unsigned difference stays right when the tick count wraps to zero.
  if (::GetTickCount() - start_ > timeout_) {
    // Close whatever is open so a failing test ends instead of hanging.
    timedOut_ = true;
    if (HWND popup = FindPopup()) Key(popup, VK_ESCAPE);
    if (HWND dlg = FindThreadWindow("#32770")) ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    return false;
  }
  const size_t before = next_;
  while (next_ < steps_.size() && steps_[next_]()) ++next_;
  // Reports whether at least one step was completed in this tick.
  return next_ != before;
}

HWND FindThreadWindow(const char* className, const char* caption) {
  Search s{className, caption};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindWindowProc, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND FindPopup() {
  return FindThreadWindow(CColourPopup::kClassName);
}

void Click(HWND button) {
  ::PostMessageA(button, BM_CLICK, 0, 0);
}

void Key(HWND hwnd, UINT vk) {
  ::PostMessageA(hwnd, WM_KEYDOWN, vk, 0);
}

int CountPixels(HWND hwnd, const std::function<bool(BYTE, BYTE, BYTE)>& pred, int* total) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  // A negative height makes the rows run from the top down.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  kit::WindowDC screen(nullptr);
  kit::unique_hdc mem(::CreateCompatibleDC(screen.get()));
  kit::unique_hbitmap bmp(::CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  // -1 cannot be mistaken for a count of zero; *total is left untouched.
  if (!bmp || !bits) return -1;
  int count = 0;
  {
    kit::SelectObjectGuard sel(mem.get(), bmp.get());
    ::PrintWindow(hwnd, mem.get(), 0);
    ::GdiFlush();
  }
  auto* px = static_cast<const BYTE*>(bits);
  // 32-bit rows have no padding, so one index covers the image. Bytes lie blue, green, red: pixel
  // 2 has its red at byte 10.
  for (int i = 0; i < w * h; ++i)
    if (pred(px[4 * i + 2], px[4 * i + 1], px[4 * i])) ++count;
  if (total) *total = w * h;
  return count;
}

}  // namespace colourtest
