/*
 * Makes a square icon with alpha out of raw pixels through GDI, and works out the big and small
 * icon sizes for a density. Pixels go into a colour bitmap, their zero alphas into a mask, and
 * both into the icon. The size lookup is independent of this and asks the system first, scaling by
 * arithmetic otherwise.
 */
#include "platform/win32/icons.h"

#include <cstring>
#include <vector>

#include "platform/win32/device_context.h"
#include "platform/win32/entry_points.h"

namespace platform::win32 {

HICON IconFromPixels(const std::uint32_t* argb, int size) {
  if (!argb || size <= 0) return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = size;
  // A negative height makes the bitmap top-down like the caller's rows, so one memcpy fills it.
  header.bV5Height = -size;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HBITMAP color = nullptr;
  {
    const TWindowDC screen(nullptr);
    color = CreateDIBSection(screen.Get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                             &bits, nullptr, 0);
  }
  if (!color || !bits) {
    if (color) DeleteObject(color);
    return nullptr;
  }
  const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  std::memcpy(bits, argb, count * 4);
  // A monochrome bitmap's rows are whole 16-bit words, top row first; a set
  // bit lets the background through.
  const std::size_t stride = (static_cast<std::size_t>(size) + 15) / 16 * 2;
  std::vector<unsigned char> maskBits(stride * static_cast<std::size_t>(size), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The leftmost pixel is a byte's highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
      if ((argb[static_cast<std::size_t>(y) * size + x] >> 24) == 0)
        maskBits[y * stride + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
  }
  HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color;
  info.hbmMask = mask;
  HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
  // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it succeeded.
  DeleteObject(color);
  if (mask) DeleteObject(mask);
  return icon;
}

TIconSizes IconSizesForDpi(UINT dpi) {
  // Windows 10's.
  static const auto forDpi =
      User32EntryPoint<decltype(::GetSystemMetricsForDpi)>("GetSystemMetricsForDpi");
  if (dpi == 0) dpi = 96;
  TIconSizes sizes;
  // 0, from a missing entry point or a failed call, selects the scaled size below: at 144 dpi, 48
  // and 24.
  const int big = forDpi ? forDpi(SM_CXICON, dpi) : 0;
  const int small = forDpi ? forDpi(SM_CXSMICON, dpi) : 0;
  // Before Windows 10, the system's metrics at 96 dpi scaled as it scales.
  sizes.Big = big > 0 ? big : MulDiv(32, static_cast<int>(dpi), 96);
  sizes.Small = small > 0 ? small : MulDiv(16, static_cast<int>(dpi), 96);
  return sizes;
}

}  // namespace platform::win32
