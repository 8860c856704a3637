/*
 * Copies the pixels of a window or the whole screen through a 32-bit GDI bitmap into memory and
 * writes them to a file. Both public functions let Capture fill a Pixels, then pick WriteBmp or
 * WritePng by the file name. Failures come back as false, with nothing logged here. The PNG path
 * uses WIC, so COM must be initialised on the calling thread.
 */
#include "host/Screenshot.h"

#include <wincodec.h>

#include <cstdio>
#include <vector>

#include "kit/ComPtr.h"
#include "kit/Handles.h"
#include "kit/Strings.h"

namespace host {
namespace {

// A row is width * 4 bytes without padding; both writers rely on this.
struct Pixels {
  int width = 0, height = 0;
  std::vector<BYTE> bgra;  // top-down rows
};

// The window's rectangle, from the screen when the window shows (so what covers it, menus and
// tips, is in the picture), else as the window paints itself. A null window: the whole screen.
bool Capture(HWND hwnd, Pixels* out) {
  RECT r{};
  if (!hwnd) {
    // The virtual screen spans all monitors; left or top is negative when one lies left of or
    // above the primary.
    r.left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    r.top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    r.right = r.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    r.bottom = r.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  } else if (!::GetWindowRect(hwnd, &r)) {
    return false;
  }
  out->width = r.right - r.left;
  out->height = r.bottom - r.top;
  if (out->width <= 0 || out->height <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = out->width;
  // A negative height makes the rows run from the top down, as Pixels wants them.
  bi.bmiHeader.biHeight = -out->height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  kit::WindowDC screen(nullptr);
  kit::unique_hbitmap dib(::CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  kit::unique_hdc mem(::CreateCompatibleDC(screen.get()));
  if (!dib || !mem || !bits) return false;
  {
    kit::SelectObjectGuard sel(mem.get(), dib.get());
    if (!hwnd || ::IsWindowVisible(hwnd)) {
      ::BitBlt(mem.get(), 0, 0, out->width, out->height, screen.get(), r.left, r.top, SRCCOPY);
    } else {
      ::PrintWindow(hwnd, mem.get(), 0);
    }
    ::GdiFlush();
  }
  // GdiFlush above has finished the batched drawing, so the bits can be read. The cast keeps the
  // product from overflowing int; 1920 x 1080 gives 8294400 bytes.
  const size_t size = static_cast<size_t>(out->width) * out->height * 4;
  out->bgra.assign(static_cast<BYTE*>(bits), static_cast<BYTE*>(bits) + size);
  // GDI drawing does not keep alpha meaningful; without 0xFF the PNG could come out transparent.
  for (size_t i = 3; i < size; i += 4) out->bgra[i] = 0xFF;
  return true;
}

bool WriteBmp(const Pixels& p, const std::string& path) {
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof(bih);
  bih.biWidth = p.width;
  bih.biHeight = -p.height;
  bih.biPlanes = 1;
  bih.biBitCount = 32;
  bih.biCompression = BI_RGB;
  BITMAPFILEHEADER bfh{};
  bfh.bfType = 0x4D42;
  // 14 + 40 = 54 bytes of headers; a 2 x 2 picture makes a file of 54 + 16 = 70 bytes.
  bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
  bfh.bfSize = static_cast<DWORD>(bfh.bfOffBits + p.bgra.size());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(&bfh, sizeof(bfh), 1, f) == 1 && std::fwrite(&bih, sizeof(bih), 1, f) == 1 &&
            std::fwrite(p.bgra.data(), 1, p.bgra.size(), f) == p.bgra.size();
  // fclose comes first so the file is closed even after a failed write; it also flushes, so its
  // result counts.
  return std::fclose(f) == 0 && ok;
}

bool WritePng(const Pixels& p, const std::string& path) {
  kit::ComPtr<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.put_void())))
    return false;
  kit::ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.put()))) return false;
  if (FAILED(stream->InitializeFromFilename(kit::Widen(path).c_str(), GENERIC_WRITE))) return false;
  kit::ComPtr<IWICBitmapEncoder> encoder;
  if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()))) return false;
  if (FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) return false;
  kit::ComPtr<IWICBitmapFrameEncode> frame;
  if (FAILED(encoder->CreateNewFrame(frame.put(), nullptr)) || FAILED(frame->Initialize(nullptr)))
    return false;
  if (FAILED(frame->SetSize(p.width, p.height))) return false;
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  // SetPixelFormat may replace format with the nearest one the encoder takes, so it is looked at
  // again below.
  if (FAILED(frame->SetPixelFormat(&format))) return false;
  std::vector<BYTE> rows = p.bgra;
  const UINT stride = static_cast<UINT>(p.width) * 4;
  if (format != GUID_WICPixelFormat32bppBGRA) {
    // The encoder asked for 24-bit BGR: drop the alpha bytes.
    if (format != GUID_WICPixelFormat24bppBGR) return false;
    std::vector<BYTE> bgr;
    bgr.reserve(static_cast<size_t>(p.width) * p.height * 3);
    // Keeps the first 3 bytes of every 4: two pixels shrink from 8 bytes to 6.
    for (size_t i = 0; i < rows.size(); i += 4) bgr.insert(bgr.end(), rows.begin() + i, rows.begin() + i + 3);
    const UINT stride3 = static_cast<UINT>(p.width) * 3;
    if (FAILED(frame->WritePixels(p.height, stride3, static_cast<UINT>(bgr.size()), bgr.data())))
      return false;
  } else if (FAILED(frame->WritePixels(p.height, stride, static_cast<UINT>(rows.size()), rows.data()))) {
    return false;
  }
  // The frame must be committed before its encoder.
  return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // Without this test a name shorter than tail would be read from before its start.
  if (s.size() < tail.size()) return false;
  return ::lstrcmpiA(s.c_str() + s.size() - tail.size(), tail.c_str()) == 0;
}

}  // namespace

bool SaveWindowImage(HWND hwnd, const std::string& path) {
  Pixels p;
  // A null window is refused here, as Capture would take it for the whole screen.
  if (!hwnd || !Capture(hwnd, &p)) return false;
  return EndsWith(path, ".bmp") ? WriteBmp(p, path) : WritePng(p, path);
}

bool SaveScreenImage(const std::string& path) {
  Pixels p;
  if (!Capture(nullptr, &p)) return false;
  return EndsWith(path, ".bmp") ? WriteBmp(p, path) : WritePng(p, path);
}

}  // namespace host
