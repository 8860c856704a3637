/*
 * Builds throwaway windows and an in-memory drawing surface for dialog tests, and drives a modal
 * about box from a timer. The frame and the application's window share one window class, which
 * both constructors register. OnAboutBox and EnableModeless both rely on FindAboutBox, which
 * searches only the calling thread's windows, so the box has to open on the thread that uses the
 * fixtures.
 */
#include "DialogTestUtil.h"

#include <utility>

#include "kit/Strings.h"

namespace dialogs_test {
namespace {

const char kFrameClass[] = "DialogsTest_Frame";

void RegisterFrameClass() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.lpszClassName = kFrameClass;
  ::RegisterClassA(&wc);  // a second registration fails harmlessly
}

BOOL CALLBACK FindAboutBoxProc(HWND hwnd, LPARAM lp) {
  // #32770 is the system's class for dialog boxes, so the title decides which dialog it is. A box
  // that exists but is not shown yet is passed over.
  if (kit::GetClassNameString(hwnd) == "#32770" && ::IsWindowVisible(hwnd) &&
      kit::GetWindowTextString(hwnd) == "Tessaly") {
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

FakeFrame::FakeFrame() {
  RegisterFrameClass();
  frame_.reset(::CreateWindowExA(0, kFrameClass, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                                 nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
  // The MDIClient class reads this structure through the creation parameter. The client's handle
  // is not kept: as a child window it is destroyed with the frame.
  CLIENTCREATESTRUCT ccs{};
  ::CreateWindowExA(0, "MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
                    frame_.get(), nullptr, ::GetModuleHandleA(nullptr), &ccs);
}

FakeFrame::~FakeFrame() = default;

FakeApplication::FakeApplication() {
  RegisterFrameClass();
  modeless_.reset(::CreateWindowExA(WS_EX_TOOLWINDOW, kFrameClass, "Modeless", WS_POPUP, 0, 0, 50, 50,
                                    nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
}

FakeApplication::~FakeApplication() = default;

HRESULT FakeApplication::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IApplication) {
    *out = static_cast<IApplication*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT FakeApplication::EnableModeless(VARIANT_BOOL enable) {
  calls.push_back({enable, FindAboutBox() != nullptr});
  ::EnableWindow(modeless_.get(), enable != VARIANT_FALSE);
  return S_OK;
}

HWND FindAboutBox() {
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindAboutBoxProc, reinterpret_cast<LPARAM>(&found));
  return found;
}

OnAboutBox::OnAboutBox(std::function<void(HWND)> onOpen, DWORD timeoutMs)
    : onOpen_(std::move(onOpen)),
      start_(::GetTickCount()),
      timeoutMs_(timeoutMs),
      ticker_(30, [this] { return Tick(); }) {}

OnAboutBox::~OnAboutBox() = default;

bool OnAboutBox::Tick() {
  HWND box = FindAboutBox();
  if (!box) {
    // Forgetting the handle lets a later box be handled even if the system gives it the same
    // handle value.
    last_ = nullptr;
    return false;
  }
  // The time runs from construction, not from the box's opening. Unsigned subtraction survives the
  // tick count's wrap: start 0xFFFFFFF0 and now 0x10 give 0x20, 32 ms.
  if (::GetTickCount() - start_ > timeoutMs_) {
    ::EndDialog(box, IDCANCEL);
    return true;
  }
  if (box == last_) return false;  // already handled; its close is under way
  // Set before the callback, so that a tick arriving while onOpen_ still runs finds the same box
  // and leaves it alone.
  last_ = box;
  ++seen_;
  onOpen_(box);
  return true;
}

std::vector<COLORREF> Render(int w, int h, const std::function<void(HDC)>& draw) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  kit::unique_hdc dc(::CreateCompatibleDC(nullptr));
  kit::unique_hbitmap bmp(::CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  std::vector<COLORREF> out;
  if (!bmp || !bits) return out;
  {
    kit::SelectObjectGuard sel(dc.get(), bmp.get());
    RECT all{0, 0, w, h};
    kit::unique_hbrush magenta(::CreateSolidBrush(RGB(255, 0, 255)));
    ::FillRect(dc.get(), &all, magenta.get());
    draw(dc.get());
    ::GdiFlush();
  }
  // GDI may batch drawing calls, so the bits can be read directly only after the flush above.
  const auto* px = static_cast<const DWORD*>(bits);
  out.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h));
  // For example 0x00FF8000 (red 255, green 128, blue 0) becomes the COLORREF 0x000080FF. The
  // unused top byte comes out as zero, so pixels compare equal to RGB() values.
  for (COLORREF& c : out) c = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);  // from 0x00RRGGBB
  return out;
}

std::vector<COLORREF> PrintWindowPixels(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return Render(r.right - r.left, r.bottom - r.top, [&](HDC dc) { ::PrintWindow(hwnd, dc, 0); });
}

}  // namespace dialogs_test
