// Takes an X window's picture as 8-bit RGB at the precision of its visual,
// for displays of any depth: a channel of more than 8 bits keeps its top 8,
// one of fewer is moved up with its low bits zero.
//   tv_e2e_capture WINDOW OUT.rgb [REFERENCE.rgb CUT.rgb]
//     the window's picture; with a reference picture of the same size, that
//     picture cut to the window's precision too, so the two compare byte for
//     byte.
//   tv_e2e_capture --find WINDOW REFERENCE.rgb WIDTH HEIGHT SCALE
//     whether the reference, WIDTH by HEIGHT and shown SCALE times its size
//     with each pixel a SCALE by SCALE square, is anywhere in the window's
//     picture exactly; prints its position. For a window system that puts
//     windows where it likes, inside a window of its own (a nested Wayland
//     compositor).
// DISPLAY names the server. Exit 0: done (found); 1: not found, or the window
// cannot be read; 2: bad arguments.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool failed = false;

int OnXError(Display*, XErrorEvent*) {
  failed = true;
  return 0;
}

struct TChannel {
  unsigned long mask;
  int shift, bits;
  unsigned char Of(unsigned long pixel) const {
    const unsigned long v = (pixel & mask) >> shift;
    return static_cast<unsigned char>(bits >= 8 ? v >> (bits - 8) : v << (8 - bits));
  }
  unsigned char Cut(unsigned char v) const {
    return bits >= 8 ? v : static_cast<unsigned char>(v & (0xFF << (8 - bits)));
  }
};

TChannel ChannelOf(unsigned long mask) {
  return TChannel{mask, std::countr_zero(mask), std::popcount(mask)};
}

struct TPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  TChannel channels[3]{};
};

bool Capture(const char* id, TPicture& picture) {
  char* end = nullptr;
  const unsigned long window = std::strtoul(id, &end, 0);
  if (end == id || *end != '\0' || window == 0) {
    std::fprintf(stderr, "tv_e2e_capture: not a window id: %s\n", id);
    std::exit(2);
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "tv_e2e_capture: cannot open the display\n");
    std::exit(2);
  }
  XSetErrorHandler(OnXError);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || failed) return false;
  const Visual* visual = attributes.visual;
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    std::fprintf(stderr, "tv_e2e_capture: the window's visual is not TrueColor\n");
    return false;
  }
  picture.width = attributes.width;
  picture.height = attributes.height;
  picture.channels[0] = ChannelOf(visual->red_mask);
  picture.channels[1] = ChannelOf(visual->green_mask);
  picture.channels[2] = ChannelOf(visual->blue_mask);
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(picture.width),
                            static_cast<unsigned>(picture.height), AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image || failed) return false;
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  unsigned char* out = picture.rgb.data();
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      for (const TChannel& c : picture.channels) *out++ = c.Of(pixel);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return true;
}

bool Read(const char* path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return static_cast<bool>(in) || in.eof();
}

bool Write(const char* path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Positive(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0 || value > 100000) {
    std::fprintf(stderr, "tv_e2e_capture: not a size: %s\n", text);
    std::exit(2);
  }
  return static_cast<int>(value);
}

// The reference, cut to the picture's precision and scaled up.
std::vector<unsigned char> Expected(const TPicture& picture, const std::vector<unsigned char>& ref,
                                    int width, int height, int scale) {
  std::vector<unsigned char> out(static_cast<std::size_t>(width) * scale * height * scale * 3);
  for (int y = 0; y < height * scale; ++y) {
    for (int x = 0; x < width * scale; ++x) {
      const unsigned char* from =
          &ref[(static_cast<std::size_t>(y / scale) * width + x / scale) * 3];
      unsigned char* to = &out[(static_cast<std::size_t>(y) * width * scale + x) * 3];
      for (int k = 0; k < 3; ++k) to[k] = picture.channels[k].Cut(from[k]);
    }
  }
  return out;
}

int Find(char** argv) {
  TPicture picture;
  std::vector<unsigned char> ref;
  const int width = Positive(argv[3]), height = Positive(argv[4]), scale = Positive(argv[5]);
  if (!Read(argv[2], ref) || ref.size() != static_cast<std::size_t>(width) * height * 3) {
    std::fprintf(stderr, "tv_e2e_capture: %s is not a %dx%d picture\n", argv[2], width, height);
    return 2;
  }
  if (!Capture(argv[1], picture)) return 1;
  const std::vector<unsigned char> want = Expected(picture, ref, width, height, scale);
  const int w = width * scale, h = height * scale;
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  for (int top = 0; top + h <= picture.height; ++top) {
    for (int left = 0; left + w <= picture.width; ++left) {
      auto at = [&](int y) {
        return &picture.rgb[(static_cast<std::size_t>(top + y) * picture.width + left) * 3];
      };
      if (std::memcmp(at(0), want.data(), row) != 0) continue;
      int y = 1;
      while (y < h && std::memcmp(at(y), &want[y * row], row) == 0) ++y;
      if (y == h) {
        std::printf("%d %d\n", left, top);
        return 0;
      }
    }
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::strcmp(argv[1], "--find") == 0) return Find(argv + 1);
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr,
                 "usage: tv_e2e_capture WINDOW OUT.rgb [REFERENCE.rgb CUT.rgb]\n"
                 "       tv_e2e_capture --find WINDOW REFERENCE.rgb WIDTH HEIGHT SCALE\n");
    return 2;
  }
  TPicture picture;
  if (!Capture(argv[1], picture) || !Write(argv[2], picture.rgb)) return 1;
  if (argc == 5) {
    std::vector<unsigned char> ref;
    if (!Read(argv[3], ref) || ref.size() != picture.rgb.size()) {
      std::fprintf(stderr, "tv_e2e_capture: %s is not the size of the window\n", argv[3]);
      return 1;
    }
    if (!Write(argv[4], Expected(picture, ref, picture.width, picture.height, 1))) return 1;
  }
  return 0;
}
