// Our small drawing layer: a canvas with a brush and a font, image controls
// that own a bitmap, and a list of masked tiles. Everything is drawn in
// software into SDL surfaces, so a frame can be produced without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace platform {

// 0x00RRGGBB.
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

// Any failure of the drawing layer: no font, no memory for a surface...
struct EGraphicsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TCanvas {
 public:
  TCanvas(int width, int height);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush Brush;
  TFont Font;

  int Width() const;
  int Height() const;

  void FillRect(const TRect& r);
  // Text with its top-left corner at (x, y). With a solid brush the box behind
  // it (advance width by line height) is filled with the brush colour first.
  void TextOut(int x, int y, std::string_view utf8);
  // Renders the text as TextOut would with the current font and brush, into
  // the text cache only, so that a later TextOut of it rasterises nothing.
  void PrepareText(std::string_view utf8);
  // Size of the box TextOut would cover.
  TRect TextExtent(std::string_view utf8);
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

  // Colour of one pixel (0x00RRGGBB); for tests and screenshots.
  TColor Pixel(int x, int y) const;
  SDL_Surface* Surface() const { return surface_; }

 private:
  SDL_Surface* surface_;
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
// surface, transparent pixels leave it alone.
class TImageList {
 public:
  TImageList(int width, int height) : width_(width), height_(height) {}
  ~TImageList();
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }

  // pixels: width*height values of 0xAARRGGBB, alpha 0 transparent, else opaque.
  void Add(const std::uint32_t* pixels);
  // An index outside the list draws nothing.
  void Draw(TCanvas& canvas, int x, int y, int index) const;

 private:
  // Opaque pixels of each image as runs within a row, so drawing copies
  // exactly those and nothing is tested per pixel.
  struct TRun {
    int y, x, length;
  };
  int width_, height_;
  std::vector<SDL_Surface*> images_;
  std::vector<std::vector<TRun>> runs_;
};

// Copies all of `from` onto `to` with its corner at (x, y), clipped, as plain
// row copies. Both surfaces must have the same 32-bit pixel format.
void CopyWholeSurface(SDL_Surface* from, SDL_Surface* to, int x, int y);

// Pixel height of a font size in points at 96 pixels per inch, rounded as
// the desktop does (26 points -> 35 pixels).
int PointsToPixels(int points);

// Resolves a font name to a file. The default asks fontconfig for the game's
// Japanese font; tests can replace it.
struct TFontFile {
  std::string Path;
  long Index = 0;
};
using TFontResolver = std::function<TFontFile(const std::string& name)>;
void SetFontResolver(TFontResolver resolver);

// Opens the font behind `name` at `points` now, so a missing font is reported
// at start-up rather than at the first text.
void PreloadFont(const std::string& name, int points);

// Counts text renderings that had to rasterise glyphs (cache misses).
std::uint64_t GlyphRasterisations();

}  // namespace platform
