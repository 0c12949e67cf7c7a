// A window's client area as a PNG file (screenshots of the dialogs): 24-bit
// RGB, the image data in stored (uncompressed) deflate blocks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "win32_backend.h"

namespace sis {
namespace {

// Standard PNG CRC-32 with the reflected polynomial. The table is filled on the first call, which
// is detected by entry 1 still being zero; entry 1 is never zero once filled. The crc argument
// lets a checksum continue over several calls.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static uint32_t table[256];
  if (table[1] == 0) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  }
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Big-endian, as PNG lengths and CRCs are.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The CRC covers the chunk type and data but not the length.
void Chunk(std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc(body.data(), body.size()));
}

}  // namespace

bool Win32Backend::SaveClientPng(HWND window, const std::string& path, bool& blank) {
  RECT client;
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return false;
  const int width = client.right;
  const int height = client.bottom;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return false;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  GdiFlush();

  // A 32-bit DIB holds each pixel as blue, green, red, then an unused byte, so the three colour
  // bytes are written out in reverse order as RGB.
  const auto* pixels = static_cast<const uint8_t*>(bits);
  std::vector<uint8_t> raw;  // filter byte 0, then RGB per pixel, per row
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  // blank stays true only when every pixel matches the top-left one.
  blank = true;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
      raw.push_back(p[2]);
      raw.push_back(p[1]);
      raw.push_back(p[0]);
      if (p[0] != pixels[0] || p[1] != pixels[1] || p[2] != pixels[2]) blank = false;
    }
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);

  // zlib header for deflate with a 32K window; the two bytes together make a multiple of 31, as
  // the format requires.
  std::vector<uint8_t> z{0x78, 0x01};
  uint32_t a = 1, b = 0;  // Adler-32 of the raw data
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // Stored blocks hold at most 65535 bytes each. Each has a header byte whose low bit marks the
  // last block, then the length and its complement, little-endian. The pos == 0 test makes sure at
  // least one block is written. Example: 400 pixels wide gives 1201-byte rows, and 100 rows give
  // 120100 bytes, sent as 65535 and then 54565.
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(pos), raw.begin() + static_cast<ptrdiff_t>(pos + n));
    pos += n;
    if (last) break;
  }
  // The Adler-32 trailer follows the blocks, big-endian, with b as the high half.
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  // The zeros after bit depth 8 and colour type 2 select the only compression and filter methods
  // and no interlacing.
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Returns false when the file cannot be opened, written in full or closed.
  return std::fclose(f) == 0 && written;
}

}  // namespace sis
