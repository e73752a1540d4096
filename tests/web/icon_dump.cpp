// Writes the built-in window icon as R, G, B, A bytes (32 by 32, row by row),
// the picture the web page's favicon must show.
//   tv_web_icon_dump OUT.rgba
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "view/tiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tv_web_icon_dump OUT.rgba\n");
    return 2;
  }
  std::vector<char> bytes;
  for (const std::uint32_t argb : view::IconArgb()) {
    bytes.push_back(static_cast<char>(argb >> 16));
    bytes.push_back(static_cast<char>(argb >> 8));
    bytes.push_back(static_cast<char>(argb));
    bytes.push_back(static_cast<char>(argb >> 24));
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "tv_web_icon_dump: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
