// The one icon drawer, run on the build machine: every icon file of every
// platform comes from the built-in pictures (view::IconArgbAt), so none can
// drift from the window's own icon.
//   tv_make_icon SIZE OUT.png             the icon SIZE pixels square (16, 20,
//                                         24, 40, 48 or a multiple of 32)
//   tv_make_icon --maskable SIZE OUT.png  full-bleed white with the T inside
//                                         the middle 80 % circle (web app)
//   tv_make_icon --ico OUT.ico            Windows: 16, 20, 24, 32, 40, 48 and
//                                         64 as 32-bit images, 256 as PNG
//   tv_make_icon --wizard OUT.bmp         the installer's Welcome and Finish
//                                         picture: 164 by 314, 24-bit BMP
// PNG is written by SDL2_image; nothing in the files depends on the time or
// place of the build. Exit 1, writing nothing, on any fault.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "view/tiles.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Image = std::vector<std::uint32_t>;  // 0xAARRGGBB, top row first

struct TFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The sizes Windows asks an icon for, at 100 % to 200 % and in Explorer.
constexpr int kIcoSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
// Above this an image goes into the .ico as PNG: a 256 pixel BMP entry
// would take about 264 KiB.
constexpr int kLargestBmpEntry = 64;

Image IconAt(int side) {
  Image pixels = view::IconArgbAt(side);
  if (pixels.empty())
    throw TFailure("no icon of " + std::to_string(side) +
                   " pixels: sizes are 16, 20, 24, 40, 48 and multiples of 32");
  return pixels;
}

// A maskable icon: the launcher may crop it to any shape that keeps the
// circle of 40 % of its size around the middle. The background fills the
// whole square; the T, blown up by the largest whole factor that keeps its
// every non-white pixel in that circle, sits in the middle.
Image Maskable(int side) {
  if (side < 48 || side > 4096) throw TFailure("a maskable icon is 48 to 4096 pixels");
  const view::IconPixels& icon = view::IconArgb();
  constexpr int n = view::IconSize;
  double reach = 0;  // in 32-pixel units, from the picture's middle
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (icon[y * n + x] == view::IconArgb()[0]) continue;  // the background
      // The pixel's far corner.
      const double dx = std::max(std::abs(x - n / 2.0), std::abs(x + 1 - n / 2.0));
      const double dy = std::max(std::abs(y - n / 2.0), std::abs(y + 1 - n / 2.0));
      reach = std::max(reach, std::hypot(dx, dy));
    }
  }
  const int factor = static_cast<int>(std::floor(0.4 * side / reach));
  if (factor < 1) throw TFailure("the icon does not fit a maskable icon of this size");
  const int drawn = n * factor, at = (side - drawn) / 2;
  Image out(static_cast<std::size_t>(side) * side, view::IconArgb()[0]);
  for (int y = 0; y < drawn; ++y)
    for (int x = 0; x < drawn; ++x)
      out[static_cast<std::size_t>(y + at) * side + (x + at)] = icon[(y / factor) * n + x / factor];
  return out;
}

// NSIS's Welcome and Finish pages show a picture of this size at 96 dpi.
constexpr int kWizardWidth = 164, kWizardHeight = 314;

// The 32 by 32 icon blown up by the largest whole factor that fits the
// width, so every pixel stays a sharp square, centred on white.
Image Wizard() {
  const view::IconPixels& icon = view::IconArgb();
  constexpr int n = view::IconSize;
  constexpr std::uint32_t white = 0xFFFFFFFF;
  const int factor = std::min(kWizardWidth, kWizardHeight) / n;
  const int drawn = n * factor;
  const int left = (kWizardWidth - drawn) / 2, top = (kWizardHeight - drawn) / 2;
  Image out(static_cast<std::size_t>(kWizardWidth) * kWizardHeight, white);
  for (int y = 0; y < drawn; ++y) {
    for (int x = 0; x < drawn; ++x) {
      const std::uint32_t pixel = icon[(y / factor) * n + x / factor];
      // The icon's pixels are opaque or wholly transparent: a clear one is
      // the page's white.
      out[static_cast<std::size_t>(y + top) * kWizardWidth + (x + left)] =
          (pixel >> 24) == 0 ? white : pixel;
    }
  }
  return out;
}

// SDL_RWops that appends to a byte vector, for a PNG held in memory.
Sint64 VectorSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<Bytes*>(rw->hidden.unknown.data1)->size());
}
Sint64 VectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // Only telling is needed; a writer that seeks back is refused.
  const Sint64 end = VectorSize(rw);
  if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return end;
  if (whence == RW_SEEK_SET && offset == end) return end;
  return SDL_SetError("seeking in a PNG being written");
}
size_t VectorRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t VectorWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<Bytes*>(rw->hidden.unknown.data1);
  const auto* from = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), from, from + size * count);
  return count;
}
int VectorClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

Bytes Png(const Image& pixels, int side) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) throw TFailure(std::string("cannot make a surface: ") + SDL_GetError());
  auto* rows = static_cast<unsigned char*>(surface->pixels);
  for (int y = 0; y < side; ++y)
    std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                &pixels[static_cast<std::size_t>(y) * side], static_cast<std::size_t>(side) * 4);
  Bytes png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(surface);
    throw TFailure(std::string("cannot make a memory stream: ") + SDL_GetError());
  }
  rw->size = VectorSize;
  rw->seek = VectorSeek;
  rw->read = VectorRead;
  rw->write = VectorWrite;
  rw->close = VectorClose;
  rw->hidden.unknown.data1 = &png;
  const int saved = IMG_SavePNG_RW(surface, rw, 1);
  SDL_FreeSurface(surface);
  if (saved != 0 || png.size() < 8)
    throw TFailure(std::string("cannot encode PNG: ") + IMG_GetError());
  return png;
}

void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One BMP entry: a BITMAPINFOHEADER of twice the height (colour and mask),
// 32-bit colour rows bottom up, then the 1-bit mask rows (1 = transparent),
// which Windows uses where it ignores the alpha.
Bytes BmpEntry(const Image& pixels, int side) {
  Bytes out;
  const int maskStride = ((side + 31) / 32) * 4;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(side));
  Put32(out, static_cast<std::uint32_t>(side * 2));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);  // BI_RGB
  Put32(out, static_cast<std::uint32_t>(side * side * 4 + maskStride * side));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = side - 1; y >= 0; --y)
    for (int x = 0; x < side; ++x) Put32(out, pixels[static_cast<std::size_t>(y) * side + x]);
  for (int y = side - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(maskStride), 0);
    for (int x = 0; x < side; ++x) {
      if ((pixels[static_cast<std::size_t>(y) * side + x] >> 24) == 0)
        row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

Bytes Ico() {
  std::vector<Bytes> entries;
  for (const int side : kIcoSizes) {
    const Image pixels = IconAt(side);
    entries.push_back(side > kLargestBmpEntry ? Png(pixels, side) : BmpEntry(pixels, side));
  }
  Bytes file;
  Put16(file, 0);
  Put16(file, 1);  // an icon, not a cursor
  Put16(file, static_cast<unsigned>(entries.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    file.push_back(static_cast<unsigned char>(kIcoSizes[i] % 256));  // 256 is written as 0
    file.push_back(static_cast<unsigned char>(kIcoSizes[i] % 256));
    file.push_back(0);  // no palette
    file.push_back(0);
    Put16(file, 1);   // planes
    Put16(file, 32);  // bits per pixel
    Put32(file, static_cast<std::uint32_t>(entries[i].size()));
    Put32(file, offset);
    offset += static_cast<std::uint32_t>(entries[i].size());
  }
  for (const Bytes& entry : entries) file.insert(file.end(), entry.begin(), entry.end());
  return file;
}

// A 24-bit BMP as Windows' LoadImage reads it: a BITMAPFILEHEADER, a
// BITMAPINFOHEADER, rows bottom up, each padded to four bytes; no colour
// space or resolution, so nothing but the pixels can differ.
Bytes Bmp(const Image& pixels, int width, int height) {
  const int stride = (width * 3 + 3) / 4 * 4;
  const std::uint32_t offset = 14 + 40;
  const std::uint32_t size =
      static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(height);
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + size);
  Put32(out, 0);  // reserved
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, size);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
      out.push_back(static_cast<unsigned char>(pixel & 0xFF));
      out.push_back(static_cast<unsigned char>((pixel >> 8) & 0xFF));
      out.push_back(static_cast<unsigned char>((pixel >> 16) & 0xFF));
    }
    out.insert(out.end(), static_cast<std::size_t>(stride - width * 3), 0);
  }
  return out;
}

void Write(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw TFailure("cannot write " + path);
}

int Side(const char* text) {
  char* end = nullptr;
  const long side = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || side <= 0 || side > 4096)
    throw TFailure(std::string("not a size: ") + text);
  return static_cast<int>(side);
}

int Usage() {
  std::fprintf(stderr,
               "usage: tv_make_icon SIZE OUT.png | --maskable SIZE OUT.png | --ico OUT.ico | "
               "--wizard OUT.bmp\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--ico") {
      Write(args[1], Ico());
    } else if (args.size() == 2 && args[0] == "--wizard") {
      Write(args[1], Bmp(Wizard(), kWizardWidth, kWizardHeight));
    } else if (args.size() == 3 && args[0] == "--maskable") {
      const int side = Side(argv[2]);
      Write(args[2], Png(Maskable(side), side));
    } else if (args.size() == 2 && !args[0].empty() && args[0][0] != '-') {
      const int side = Side(argv[1]);
      Write(args[1], Png(IconAt(side), side));
    } else {
      return Usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_make_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
