// Our small drawing layer: a canvas with a brush and a font over a plain
// pixel buffer, image controls that own one, and a list of masked tiles.
// Nothing here knows a window system, so a frame can be produced anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 0x00RRGGBB, also the layout of every canvas pixel.
using TColor = std::uint32_t;

constexpr TColor MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (TColor{r} << 16) | (TColor{g} << 8) | TColor{b};
}
constexpr std::uint8_t RedOf(TColor c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(TColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(TColor c) { return static_cast<std::uint8_t>(c); }

inline constexpr TColor clBlack = MakeColor(0, 0, 0);
inline constexpr TColor clWhite = MakeColor(255, 255, 255);
inline constexpr TColor clGreen = MakeColor(0, 128, 0);
inline constexpr TColor clYellow = MakeColor(255, 255, 0);
inline constexpr TColor clRed = MakeColor(255, 0, 0);

// Right column and bottom row are outside the rectangle.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};
inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

// A clear brush leaves fills out; text always comes with its box.
enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TFont {
  std::string Name;
  TColor Color = clBlack;
  int Size = 12;  // points at 96 pixels per inch
};

// Any failure of the drawing layer: no font, no memory for a bitmap...
struct EGraphicsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TCanvas {
 public:
  TCanvas(int width, int height);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush Brush;
  TFont Font;

  int Width() const { return width_; }
  int Height() const { return height_; }

  void FillRect(const TRect& r);
  // Text with its top-left corner at (x, y), over its box (advance width by
  // line height) filled with the brush colour. Throws EGraphicsError with a
  // clear brush.
  void TextOut(int x, int y, std::string_view utf8);
  // Renders the text as TextOut would with the current font and brush, into
  // the text cache only, so that a later TextOut of it renders nothing.
  void PrepareText(std::string_view utf8);
  // Copies sourceRect of `source` onto dest, a rectangle of the same size:
  // the frame's one copy. Throws EGraphicsError for rectangles of two sizes.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
  // Copies pixels (0x00RRGGBB, `pitch` pixels a row) with their corner at
  // (x, y), clipped to the canvas.
  void Blit(int x, int y, const TColor* pixels, int width, int height, int pitch);

  // Colour of one pixel; 0 outside the canvas.
  TColor Pixel(int x, int y) const;
  // The pixels, Width() a row, no padding: what a front end presents.
  const TColor* Pixels() const { return pixels_.get(); }
  TColor* Row(int y) { return pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_; }
  const TColor* Row(int y) const { return pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_; }

 private:
  int width_, height_;
  std::unique_ptr<TColor[]> pixels_;
};

// An image control: owns a bitmap made at the control's size the first time
// its canvas is used.
class TImage {
 public:
  TImage(int width, int height) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Visible = true;

  TCanvas& Canvas();
  bool HasBitmap() const { return canvas_ != nullptr; }

  // Asks the owner to show the bitmap again; set by the window that shows it.
  std::function<void()> OnRepaint;
  void Repaint() {
    if (OnRepaint) OnRepaint();
  }

 private:
  int width_, height_;
  std::unique_ptr<TCanvas> canvas_;
};

// Masked images of one size, drawn by index: opaque pixels replace the
// canvas, transparent pixels leave it alone. The size is a compile-time
// constant because drawing tiles is most of a frame's cost, and a copy of a
// known length is inlined.
template <int W, int H = W>
class TImageList {
 public:
  static constexpr int Width() { return W; }
  static constexpr int Height() { return H; }
  int Count() const { return static_cast<int>(images_.size()); }

  // pixels: W*H values of 0xAARRGGBB, alpha 0 transparent, else opaque.
  void Add(const std::uint32_t* pixels) {
    TImageData image;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W;) {
        const std::uint32_t p = pixels[y * W + x];
        if ((p >> 24) == 0) {
          image.pixels[y * W + x++] = 0;
          continue;
        }
        const int start = x;
        for (; x < W && (pixels[y * W + x] >> 24) != 0; ++x)
          image.pixels[y * W + x] = pixels[y * W + x] & 0xFFFFFFu;
        image.runs.push_back(TRun{y, start, x - start});
      }
    }
    images_.push_back(std::move(image));
  }

  // An index outside the list draws nothing.
  void Draw(TCanvas& canvas, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    const TImageData& image = images_[static_cast<std::size_t>(index)];
    const bool inside = x >= 0 && y >= 0 && x + W <= canvas.Width() && y + H <= canvas.Height();
    for (const TRun& run : image.runs) {
      const TColor* src = image.pixels.data() + run.y * W + run.x;
      if (!inside) {
        canvas.Blit(x + run.x, y + run.y, src, run.length, 1, W);
      } else if (run.length == W) {
        std::memcpy(canvas.Row(y + run.y) + x, src, W * sizeof(TColor));
      } else {
        std::memcpy(canvas.Row(y + run.y) + x + run.x, src,
                    static_cast<std::size_t>(run.length) * sizeof(TColor));
      }
    }
  }

 private:
  // Opaque pixels as runs within a row, so drawing copies exactly those and
  // nothing is tested per pixel.
  struct TRun {
    int y, x, length;
  };
  struct TImageData {
    std::vector<TColor> pixels = std::vector<TColor>(static_cast<std::size_t>(W) * H);
    std::vector<TRun> runs;
  };
  std::vector<TImageData> images_;
};

// Pixel height of a font size in points at 96 pixels per inch, rounded as
// the desktop's MulDiv does (26 points -> 34.67 -> 35 pixels).
constexpr int PointsToPixels(int points) {
  return points >= 0 ? (points * 96 + 36) / 72 : -((-points * 96 + 36) / 72);
}

// Counts the whole texts the canvas had to ask its text source to render
// (cache misses); a text of many glyphs counts once.
std::uint64_t TextRenderings();

}  // namespace platform
