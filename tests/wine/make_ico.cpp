// Writes the Windows icon file of the game from the built-in icon: 16, 32 and
// 64 pixel images, the 32 one the built-in pixels themselves, 64 each pixel
// doubled, 16 each 2 by 2 block averaged. The cross build cannot run a host
// program, so the file is kept in the tree (platform/win32/tilvornade.ico)
// and the test wine.icon_up_to_date writes it again and compares.
//   tv_make_ico OUT.ico
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "view/tiles.h"

namespace {

using Image = std::vector<std::uint32_t>;  // 0xAARRGGBB, top row first

Image Scaled(int side) {
  const view::IconPixels& icon = view::IconArgb();
  constexpr int n = view::IconSize;
  Image out(static_cast<std::size_t>(side) * side);
  if (side >= n) {
    const int f = side / n;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) out[y * side + x] = icon[(y / f) * n + x / f];
    return out;
  }
  const int f = n / side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Colours weighted by their alpha, so transparent pixels add no black.
      unsigned a = 0, r = 0, g = 0, b = 0;
      for (int dy = 0; dy < f; ++dy) {
        for (int dx = 0; dx < f; ++dx) {
          const std::uint32_t p = icon[(y * f + dy) * n + x * f + dx];
          const unsigned pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      const unsigned count = static_cast<unsigned>(f * f);
      std::uint32_t p = 0;
      if (a > 0) {
        p = ((a + count / 2) / count) << 24 | ((r + a / 2) / a) << 16 | ((g + a / 2) / a) << 8 |
            ((b + a / 2) / a);
      }
      out[y * side + x] = p;
    }
  }
  return out;
}

void Put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One icon image: a BITMAPINFOHEADER of twice the height (colour and mask),
// 32-bit colour rows bottom up, then the 1-bit mask rows (1 = transparent).
std::vector<unsigned char> IconImage(const Image& pixels, int side) {
  std::vector<unsigned char> out;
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
    for (int x = 0; x < side; ++x) Put32(out, pixels[y * side + x]);
  for (int y = side - 1; y >= 0; --y) {
    std::vector<unsigned char> row(static_cast<std::size_t>(maskStride), 0);
    for (int x = 0; x < side; ++x) {
      if ((pixels[y * side + x] >> 24) == 0)
        row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tv_make_ico OUT.ico\n");
    return 2;
  }
  const int sides[] = {16, 32, 64};
  std::vector<std::vector<unsigned char>> images;
  for (int side : sides) images.push_back(IconImage(Scaled(side), side));

  std::vector<unsigned char> file;
  Put16(file, 0);
  Put16(file, 1);  // an icon, not a cursor
  Put16(file, static_cast<unsigned>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    file.push_back(static_cast<unsigned char>(sides[i] % 256));  // 256 is written as 0
    file.push_back(static_cast<unsigned char>(sides[i] % 256));
    file.push_back(0);  // no palette
    file.push_back(0);
    Put16(file, 1);   // planes
    Put16(file, 32);  // bits per pixel
    Put32(file, static_cast<std::uint32_t>(images[i].size()));
    Put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());

  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "tv_make_ico: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
