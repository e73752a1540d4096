// The Linux half of the Wine tests' picture checks (tests/wine/run.sh).
//
//   tv_wine_frames gdi-frame OUT.rgb --keys FILE GDI_DIR
//     The frame after the keys and pointer events of FILE (tools/events.h)
//     as it must look when the texts come from a
//     GDI font: the frame with no texts at all, then every text the frame
//     draws, at its place, as GDI drew it (tv_wine_probe fonts GDI_DIR).
//     The texts' places are found here, not written down: the frame is
//     drawn with every text replaced by a box of a colour of its own.
//   tv_wine_frames boxes --keys FILE
//     Those places, one text a line in drawing order: INDEX X Y WIDTH
//     HEIGHT FG BG, INDEX in view::AllTexts, the box as the built-in table
//     has it.
//   tv_wine_frames icon XPROP_OUTPUT [SIDE...]
//     Exit 0 when an X window's _NET_WM_ICON (as `xprop -notype -f
//     _NET_WM_ICON 32c _NET_WM_ICON` prints it) holds an image of each SIDE
//     (default 32) that is the built-in icon of that size pixel for pixel.
// .rgb files are 8-bit R, G, B bytes, row by row from the top left.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/forms.h"
#include "platform/null/window.h"
#include "platform/text.h"
#include "tools/events.h"
#include "view/renderer.h"
#include "view/texts.h"
#include "view/tiles.h"

namespace {

using platform::TColor;

int TextIndex(std::string_view utf8) {
  for (std::size_t i = 0; i < std::size(view::AllTexts); ++i) {
    if (utf8 == view::AllTexts[i]) return static_cast<int>(i);
  }
  throw std::runtime_error("the frame draws a text the game does not list: " + std::string(utf8));
}

// Draws a text as a plain box of the table's size in a colour that names
// it, or as nothing at all; remembers the order the last frame drew in.
class TMarkerSource : public platform::TTextSource {
 public:
  static constexpr int kAll = -1, kNone = -2;
  // `shown`: the one text drawn as a box, kAll or kNone.
  TMarkerSource(TColor base, int shown)
      : table_(view::BuiltInTexts()), base_(base), shown_(shown) {}
  void Preload(const platform::TFont& font) override { table_.Preload(font); }
  platform::TTextImage Render(const platform::TFont& font, std::string_view utf8,
                              TColor background) override {
    platform::TTextImage image = table_.Render(font, utf8, background);
    const int index = TextIndex(utf8);
    colours[index] = {font.Color & 0xFFFFFFu, background};
    order.push_back(index);
    if (shown_ == kNone || (shown_ != kAll && shown_ != index)) return platform::TTextImage{};
    for (TColor& p : image.Pixels) p = base_ + static_cast<TColor>(index);
    return image;
  }
  std::map<int, std::pair<TColor, TColor>> colours;  // text -> (fg, bg)
  std::vector<int> order;                            // texts as drawn

 private:
  platform::TTableTextSource table_;
  TColor base_;
  int shown_;
};

// The visible image after the events, drawn the way the window draws it:
// through the window on the null front end (tools/events.h).
std::vector<TColor> Frame(const std::vector<tools::TEvent>& events, TMarkerSource& source) {
  platform::SetTextSource(&source);
  tools::PlayEvents(events);
  // The last frame once more with nothing cached, so every text it draws
  // comes to the source, in the order drawn. Drawing reads the state only.
  platform::SetTextSource(&source);
  source.order.clear();
  view::DrawScreen();
  const platform::TCanvas& canvas = *platform::frontend::ShownFrame();
  std::vector<TColor> pixels(
      canvas.Pixels(),
      canvas.Pixels() + static_cast<std::size_t>(canvas.Width()) * canvas.Height());
  platform::Application->Terminate();
  platform::SetTextSource(nullptr);
  return pixels;
}

struct TBox {
  int index, x, y, width, height;
  TColor fg, bg;
};

// Every text of the frame after the keys, in drawing order, with its box.
std::vector<TBox> Boxes(const std::vector<tools::TEvent>& keys) {
  TMarkerSource all(0, TMarkerSource::kNone);
  Frame(keys, all);
  std::vector<TBox> boxes;
  for (int index : all.order) {
    // One text alone, in two colours: the pixels that differ are its box,
    // whole even where a later text covers part of it.
    TMarkerSource a(0x100000, index), b(0x200000, index);
    const std::vector<TColor> pa = Frame(keys, a), pb = Frame(keys, b);
    TBox box{index, 0, 0, 0, 0, all.colours.at(index).first, all.colours.at(index).second};
    int count = 0, x0 = view::FrameWidth, y0 = view::FrameHeight, x1 = 0, y1 = 0;
    for (int y = 0; y < view::FrameHeight; ++y) {
      for (int x = 0; x < view::FrameWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * view::FrameWidth + x;
        if (pa[i] == pb[i]) continue;
        ++count;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
    }
    if (count == 0) throw std::runtime_error("text " + std::to_string(index) + " is not seen");
    box.x = x0;
    box.y = y0;
    box.width = x1 - x0;
    box.height = y1 - y0;
    // Something drawn over a text would make its place here wrong.
    if (count != box.width * box.height)
      throw std::runtime_error("text " + std::to_string(index) + " is not one whole box");
    boxes.push_back(box);
  }
  return boxes;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string Hex(TColor c) {
  char text[8];
  std::snprintf(text, sizeof(text), "%06x", static_cast<unsigned>(c));
  return text;
}

int GdiFrame(const std::string& out, const std::vector<tools::TEvent>& keys,
             const std::string& dir) {
  std::map<std::string, std::pair<int, int>> sizes;
  {
    std::ifstream list(dir + "/gdi.txt");
    if (!list) throw std::runtime_error("cannot read " + dir + "/gdi.txt");
    std::string name;
    int w = 0, h = 0;
    while (list >> name >> w >> h) sizes[name] = {w, h};
  }
  TMarkerSource none(0, TMarkerSource::kNone);
  std::vector<TColor> frame = Frame(keys, none);
  for (const TBox& box : Boxes(keys)) {
    const std::string name =
        "text-" + std::to_string(box.index) + "-" + Hex(box.fg) + "-" + Hex(box.bg);
    const auto size = sizes.find(name);
    if (size == sizes.end()) throw std::runtime_error("no GDI picture of " + name);
    const auto [w, h] = size->second;
    const std::vector<unsigned char> rgb = ReadFile(dir + "/" + name + ".rgb");
    if (rgb.size() != static_cast<std::size_t>(w) * h * 3)
      throw std::runtime_error(name + ".rgb does not hold " + std::to_string(w) + "x" +
                               std::to_string(h));
    // Later texts go over earlier ones, as on the screen. A text box with
    // nothing in it would pass for a text that never came.
    bool ink = false;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
      const TColor c = platform::MakeColor(rgb[i], rgb[i + 1], rgb[i + 2]);
      ink = ink || c != box.bg;
      const int x = box.x + static_cast<int>(i / 3) % w, y = box.y + static_cast<int>(i / 3) / w;
      if (x < view::FrameWidth && y < view::FrameHeight)
        frame[static_cast<std::size_t>(y) * view::FrameWidth + x] = c;
    }
    if (!ink) throw std::runtime_error("GDI drew no ink for " + name);
  }
  std::vector<unsigned char> bytes;
  for (TColor c : frame) {
    bytes.push_back(platform::RedOf(c));
    bytes.push_back(platform::GreenOf(c));
    bytes.push_back(platform::BlueOf(c));
  }
  std::ofstream o(out, std::ios::binary);
  o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  o.close();
  if (!o) throw std::runtime_error("cannot write " + out);
  return 0;
}

int Icon(const std::string& path, const std::vector<int>& sides) {
  const std::vector<unsigned char> text = ReadFile(path);
  const std::string all(text.begin(), text.end());
  const auto equals = all.find('=');
  if (equals == std::string::npos) throw std::runtime_error("no _NET_WM_ICON value in " + path);
  std::vector<std::uint32_t> values;
  std::istringstream in(all.substr(equals + 1));
  std::string word;
  while (std::getline(in, word, ','))
    values.push_back(static_cast<std::uint32_t>(std::stoul(word)));
  int wrong = 0;
  for (const int side : sides) {
    const std::vector<std::uint32_t> icon = view::IconArgbAt(side);
    if (icon.empty()) throw std::runtime_error("no built-in icon of " + std::to_string(side));
    // The property holds images one after another: width, height, pixels.
    bool found = false;
    for (std::size_t at = 0; at + 2 <= values.size();) {
      const std::size_t w = values[at], h = values[at + 1];
      if (at + 2 + w * h > values.size()) break;
      if (w == static_cast<std::size_t>(side) && h == w) {
        int differing = 0;
        for (std::size_t i = 0; i < w * h; ++i) differing += values[at + 2 + i] != icon[i];
        std::printf("%dx%d window icon: %d pixels differ from the built-in icon\n", side, side,
                    differing);
        wrong += differing != 0;
        found = true;
        break;
      }
      at += 2 + w * h;
    }
    if (!found) {
      std::printf("no %dx%d image in the window icon\n", side, side);
      ++wrong;
    }
  }
  return wrong == 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tv_wine_frames gdi-frame OUT.rgb --keys FILE GDI_DIR\n"
               "       tv_wine_frames boxes --keys FILE\n"
               "       tv_wine_frames icon XPROP_OUTPUT [SIDE...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "gdi-frame" && args[2] == "--keys")
      return GdiFrame(args[1], tools::ReadEventFile(args[3]), args[4]);
    if (args.size() == 3 && args[0] == "boxes" && args[1] == "--keys") {
      for (const TBox& b : Boxes(tools::ReadEventFile(args[2])))
        std::printf("%d %d %d %d %d %s %s\n", b.index, b.x, b.y, b.width, b.height,
                    Hex(b.fg).c_str(), Hex(b.bg).c_str());
      return 0;
    }
    if (args.size() >= 2 && args[0] == "icon") {
      std::vector<int> sides;
      for (std::size_t i = 2; i < args.size(); ++i) sides.push_back(std::stoi(args[i]));
      if (sides.empty()) sides.push_back(view::IconSize);
      return Icon(args[1], sides);
    }
    return Usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_wine_frames: %s\n", e.what());
    return 1;
  }
}
