/*
 * Gives the strip tests a host window, a bitmap whose pixels can be read, and a way to draw a
 * strip into it. Render asks the strip and then each child it shows to paint through
 * WM_PRINTCLIENT, so no window has to be on the screen. GDI draws into a canvas while the code
 * reads the same memory directly, so each method that touches that memory calls GdiFlush first.
 * WritePng builds the whole PNG in memory, checksums included, before it opens the file.
 */
#include "StripTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tabstrip_test {

HostWindow::HostWindow(bool visible, int width, int height) {
  const std::string cls = CWnd::RegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  CreateEx(0, cls.c_str(), "strip host", WS_POPUP | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0),
           RECT{0, 0, width, height}, nullptr, 0);
}

HostWindow& VisibleHost() {
  // The object is made at the first call and never deleted, so its destructor does not run at
  // exit.
  static HostWindow* host = new HostWindow(true);
  return *host;
}

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down: row 0 comes first in memory, so pixel (3, 2) of a
  // canvas 10 wide lies at byte (2 * 10 + 3) * 4 = 92.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  bits_ = static_cast<unsigned char*>(bits);
  dc_.reset(::CreateCompatibleDC(nullptr));
  old_ = ::SelectObject(dc_.get(), bitmap_.get());
  kit::unique_hbrush brush(::CreateSolidBrush(fill));
  RECT all{0, 0, width, height};
  ::FillRect(dc_.get(), &all, brush.get());
}

Canvas::~Canvas() {
  // A canvas that was moved from no longer holds the DC and must not touch it.
  if (dc_ && old_) ::SelectObject(dc_.get(), old_);
}

COLORREF Canvas::At(int x, int y) const {
  ::GdiFlush();
  // CLR_INVALID equals no RGB value, so a sample outside the canvas fails a colour check instead
  // of reading foreign memory.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const unsigned char* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
  return RGB(p[2], p[1], p[0]);
}

void Canvas::Blit(const Canvas& from, int x, int y, int scale) {
  ::GdiFlush();
  for (int sy = 0; sy < from.height_; ++sy)
    for (int sx = 0; sx < from.width_; ++sx) {
      const unsigned char* p = from.bits_ + (static_cast<size_t>(sy) * from.width_ + sx) * 4;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          // With scale 2 and a target of (10, 20), source pixel (3, 1) fills x 16 to 17 and y 22
          // to 23.
          const int tx = x + sx * scale + dx, ty = y + sy * scale + dy;
          if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
          std::memcpy(bits_ + (static_cast<size_t>(ty) * width_ + tx) * 4, p, 4);
        }
    }
}

namespace {

// Returns the running CRC-32 without the final inversion, which Chunk applies.
uint32_t Crc(const unsigned char* data, size_t n, uint32_t crc = 0xffffffffu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void Be32(std::vector<unsigned char>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  // The length counts the data alone, while the CRC covers the type as well.
  Be32(out, static_cast<uint32_t>(data.size()));
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

}  // namespace

// RGB, 8 bits per channel, stored (uncompressed) deflate blocks: small code, readable files.
bool Canvas::WritePng(const std::string& path) const {
  ::GdiFlush();
  std::vector<unsigned char> raw;
  for (int y = 0; y < height_; ++y) {
    // Each PNG row starts with a filter byte; 0 means unfiltered.
    raw.push_back(0);
    for (int x = 0; x < width_; ++x) {
      const unsigned char* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
      raw.insert(raw.end(), {p[2], p[1], p[0]});
    }
  }
  std::vector<unsigned char> z{0x78, 0x01};
  for (size_t at = 0; at < raw.size() || at == 0;) {
    // A stored block holds its length in 16 bits, so 100000 bytes become blocks of 65535 and
    // 34465; only the last has its final bit set.
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.insert(z.end(), {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                       static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)});
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
    if (last) break;
  }
  // Adler-32 covers the uncompressed bytes, not the blocks, and closes the zlib stream.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);

  std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  Be32(header, static_cast<uint32_t>(width_));
  Be32(header, static_cast<uint32_t>(height_));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose comes first so that the file is closed even after a failed write, and an error while
  // flushing counts as failure.
  return std::fclose(f) == 0 && ok;
}

Canvas Render(const CFolderTabCtrl& strip) {
  const RECT client = strip.GetClientRect();
  Canvas canvas(client.right, client.bottom, ::GetSysColor(COLOR_BTNFACE));
  ::SendMessageA(strip.GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  for (HWND child = ::GetWindow(strip.GetSafeHwnd(), GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    // The host is mostly hidden: a child's own style says whether the strip shows it.
    if (!(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, strip.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    // Each child into a canvas of its own: the button control clips its drawing to its
    // client rectangle in device coordinates, which a moved viewport origin would miss.
    Canvas part(r.right - r.left, r.bottom - r.top, ::GetSysColor(COLOR_BTNFACE));
    ::SendMessageA(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(part.dc()), PRF_CLIENT);
    canvas.Blit(part, r.left, r.top);
  }
  return canvas;
}

SIZE MeasureText(const std::string& text, HFONT font) {
  kit::unique_hdc dc(::CreateCompatibleDC(nullptr));
  // Declared after the DC, so the font is deselected before the DC is deleted.
  kit::SelectObjectGuard select(dc.get(), font);
  RECT r{0, 0, 0, 0};
  ::DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

BOOL MakeStrip(CFolderTabCtrl& strip, HWND host, int length, BOOL vertical, BOOL flip, DWORD stripStyle) {
  const RECT r = vertical ? RECT{10, 10, 10 + TAB_STRIP_THICKNESS, 10 + length}
                          : RECT{10, 10, 10 + length, 10 + TAB_STRIP_THICKNESS};
  return strip.Create(WS_CHILD | WS_VISIBLE, r, host, 100, stripStyle, vertical, flip);
}

}  // namespace tabstrip_test
