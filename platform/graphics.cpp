#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <utility>

#include "platform/text.h"

namespace platform {

namespace {

// r clipped to a width by height area; false when nothing is left.
bool Clip(int width, int height, TRect& r) {
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, width);
  r.Bottom = std::min(r.Bottom, height);
  return r.Left < r.Right && r.Top < r.Bottom;
}

// `count` pixels of one colour. Where wchar_t is 32 bits wide, wmemset is the
// C library's vectorised fill; the compiler's own loop costs more on frames
// this small.
void FillPixels(TColor* to, TColor color, std::size_t count) {
  if constexpr (sizeof(wchar_t) == sizeof(TColor)) {
    std::wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(color), count);
  } else {
    std::fill_n(to, count, color);
  }
}

// Texts the canvas has drawn, kept so that after the first frame no text is
// rendered again.
class TextCache {
 public:
  TTextSource* source = nullptr;
  std::uint64_t renderings = 0;

  const TTextImage& Text(const TFont& font, std::string_view text, TColor bg) {
    auto found = texts_.find(KeyView{font.Name, font.Size, font.Color, bg, text});
    if (found != texts_.end()) return found->second;
    if (!source)
      throw EGraphicsError("no text source is set up for the font \"" + font.Name + "\"");
    ++renderings;
    TTextImage image = source->Render(font, text, bg);
    if (image.Width < 0 || image.Height < 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height) {
      throw EGraphicsError("the text source returned a malformed picture");
    }
    return texts_
        .emplace(Key{font.Name, font.Size, font.Color, bg, std::string(text)}, std::move(image))
        .first->second;
  }

  void Clear() { texts_.clear(); }

 private:
  // Looked up by a view of the text, so a lookup copies nothing.
  struct KeyView {
    std::string_view name;
    int size;
    TColor fg, bg;
    std::string_view text;
    auto Tie() const { return std::tie(size, fg, bg, name, text); }
  };
  struct Key {
    std::string name;
    int size;
    TColor fg, bg;
    std::string text;
    KeyView View() const { return {name, size, fg, bg, text}; }
  };
  struct Less {
    using is_transparent = void;
    static KeyView V(const Key& k) { return k.View(); }
    static KeyView V(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return V(a).Tie() < V(b).Tie();
    }
  };
  std::map<Key, TTextImage, Less> texts_;
};

TextCache& Cache() {
  static TextCache cache;
  return cache;
}

}  // namespace

std::uint64_t TextRenderings() { return Cache().renderings; }

void SetTextSource(TTextSource* source) {
  Cache().Clear();
  Cache().source = source;
}

// ---- TCanvas ----

TCanvas::TCanvas(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  try {
    pixels_ = std::make_unique<TColor[]>(static_cast<std::size_t>(width_) * height_);
  } catch (const std::bad_alloc&) {
    throw EGraphicsError("no memory for a " + std::to_string(width) + " by " +
                         std::to_string(height) + " drawing surface");
  }
}

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style != TBrushStyle::bsSolid) return;
  TRect rect = r;
  if (!Clip(width_, height_, rect)) return;
  const TColor color = Brush.Color & 0xFFFFFFu;
  const int w = rect.Width();
  if (w == width_) {
    FillPixels(Row(rect.Top), color, static_cast<std::size_t>(w) * rect.Height());
    return;
  }
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    TColor* row = Row(y) + rect.Left;
    if (w < 16) {
      // Bars a few pixels wide: a call per row would cost more than the pixels.
      for (int x = 0; x < w; ++x) row[x] = color;
    } else {
      FillPixels(row, color, static_cast<std::size_t>(w));
    }
  }
}

void TCanvas::Blit(int x, int y, const TColor* pixels, int width, int height, int pitch) {
  TRect d{x, y, x + width, y + height};
  if (!pixels || width <= 0 || height <= 0 || !Clip(width_, height_, d)) return;
  const TColor* from = pixels + static_cast<std::ptrdiff_t>(d.Top - y) * pitch + (d.Left - x);
  const std::size_t bytes = static_cast<std::size_t>(d.Width()) * sizeof(TColor);
  if (d.Left == 0 && d.Width() == width_ && pitch == width_) {
    // Whole rows of the same width: one block.
    std::memcpy(Row(d.Top), from, bytes * d.Height());
    return;
  }
  for (int row = 0; row < d.Height(); ++row) {
    std::memcpy(Row(d.Top + row) + d.Left, from + static_cast<std::ptrdiff_t>(row) * pitch, bytes);
  }
}

void TCanvas::PrepareText(std::string_view utf8) {
  if (!utf8.empty()) Cache().Text(Font, utf8, Brush.Color & 0xFFFFFFu);
}

void TCanvas::TextOut(int x, int y, std::string_view utf8) {
  if (Brush.Style != TBrushStyle::bsSolid)
    throw EGraphicsError("text is drawn over its box: a clear brush cannot draw it");
  if (utf8.empty()) return;
  // The rendered box already carries the brush colour behind the glyphs.
  const TTextImage& text = Cache().Text(Font, utf8, Brush.Color & 0xFFFFFFu);
  Blit(x, y, text.Pixels.data(), text.Width, text.Height, text.Width);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
  if (dest.Width() != sourceRect.Width() || dest.Height() != sourceRect.Height())
    throw EGraphicsError("CopyRect copies between rectangles of one size");
  if (dest.Width() <= 0 || dest.Height() <= 0) return;
  TRect s = sourceRect;
  if (!Clip(source.width_, source.height_, s)) return;
  // The part of the source inside it keeps its place relative to dest.
  Blit(dest.Left + (s.Left - sourceRect.Left), dest.Top + (s.Top - sourceRect.Top),
       source.Row(s.Top) + s.Left, s.Width(), s.Height(), source.width_);
}

TColor TCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Row(y)[x];
}

// ---- TImage ----

TCanvas& TImage::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(width_, height_);
  return *canvas_;
}

}  // namespace platform
