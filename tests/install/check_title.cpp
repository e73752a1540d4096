// Checks that a screenshot of the game window (binary PPM, as ImageMagick's
// `import -window ID ppm:FILE` writes it) shows the title screen: the frame's
// size, black around, the T tile pixel for pixel where the title puts it, and
// white lettering where the title text goes.
//   tv_check_title SHOT.ppm      exit 0: the title; 1: something else; 2: unreadable
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "view/facts.h"
#include "view/tiles.h"

namespace {

constexpr int kWidth = view::FrameWidth;
constexpr int kHeight = view::FrameHeight;
// Where the title screen draws its text and its picture (tile 5).
constexpr int kTextX = 94, kTextY = 72;
constexpr int kTileX = 162, kTileY = 162;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// Reads one header number, skipping white space and # comments.
bool Number(const std::string& data, std::size_t& at, int& value) {
  while (at < data.size()) {
    if (data[at] == '#') {
      while (at < data.size() && data[at] != '\n') ++at;
    } else if (std::isspace(static_cast<unsigned char>(data[at]))) {
      ++at;
    } else {
      break;
    }
  }
  if (at >= data.size() || !std::isdigit(static_cast<unsigned char>(data[at]))) return false;
  long v = 0;
  while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) {
    v = v * 10 + (data[at++] - '0');
    if (v > 100000) return false;
  }
  value = static_cast<int>(v);
  return true;
}

bool ReadPpm(const char* path, Picture& picture, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 2 || data[0] != 'P' || data[1] != '6') {
    error = "not a binary PPM (P6) file";
    return false;
  }
  std::size_t at = 2;
  int maxval = 0;
  if (!Number(data, at, picture.width) || !Number(data, at, picture.height) ||
      !Number(data, at, maxval) || maxval != 255 || at >= data.size()) {
    error = "bad PPM header (8 bits per channel expected)";
    return false;
  }
  ++at;  // the single white space character before the pixels
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  if (data.size() - at < count * 3) {
    error = "PPM file is cut short";
    return false;
  }
  picture.rgb.resize(count);
  for (std::size_t i = 0; i < count; ++i, at += 3) {
    picture.rgb[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 16 |
                     static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
                     static_cast<unsigned char>(data[at + 2]);
  }
  return true;
}

int NotTitle(const std::string& why) {
  std::fprintf(stderr, "not the title screen: %s\n", why.c_str());
  return 1;
}

std::string Hex(std::uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06x", static_cast<unsigned>(v));
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tv_check_title SHOT.ppm\n");
    return 2;
  }
  Picture shot;
  std::string error;
  if (!ReadPpm(argv[1], shot, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 2;
  }
  if (shot.width != kWidth || shot.height != kHeight)
    return NotTitle("window is " + std::to_string(shot.width) + "x" + std::to_string(shot.height));

  // Nothing is drawn above the title text, nor in the bottom right corner.
  for (int y = 0; y < kTextY; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (shot.At(x, y) != 0)
        return NotTitle("pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                        Hex(shot.At(x, y)) + ", not black");
  if (shot.At(kWidth - 1, kHeight - 1) != 0) return NotTitle("bottom right corner is not black");

  // The T tile, its transparent pixels (if any) showing the black background.
  const view::TilePixels& tile = view::TileArgb(view::TileStockT);
  for (int dy = 0; dy < view::TileSize; ++dy) {
    for (int dx = 0; dx < view::TileSize; ++dx) {
      const std::uint32_t argb = tile[dy * view::TileSize + dx];
      const std::uint32_t want = (argb >> 24) != 0 ? (argb & 0xFFFFFF) : 0;
      const std::uint32_t got = shot.At(kTileX + dx, kTileY + dy);
      if (got != want)
        return NotTitle("tile pixel +" + std::to_string(dx) + ",+" + std::to_string(dy) + " is " +
                        Hex(got) + ", not " + Hex(want));
    }
  }

  // White lettering in the text line of the title, right of its left edge.
  int ink = 0;
  for (int y = kTextY; y < kTextY + 40; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t c = shot.At(x, y);
      const bool white = (c >> 16 & 0xFF) >= 0xF0 && (c >> 8 & 0xFF) >= 0xF0 && (c & 0xFF) >= 0xF0;
      if (!white) continue;
      if (x < kTextX)
        return NotTitle("white left of the title text at (" + std::to_string(x) + "," +
                        std::to_string(y) + ")");
      ++ink;
    }
  }
  if (ink < 50) return NotTitle("no title text (" + std::to_string(ink) + " white pixels)");

  std::printf("title screen shown (%d white pixels of lettering)\n", ink);
  return 0;
}
