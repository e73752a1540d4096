#include "platform/graphics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <tuple>
#include <utility>

namespace platform {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_XRGB8888;

SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
  if (!s) throw EGraphicsError(std::string("cannot create a drawing surface: ") + SDL_GetError());
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

SDL_Rect ToSdl(const TRect& r) { return SDL_Rect{r.Left, r.Top, r.Width(), r.Height()}; }

// All our surfaces are kFormat, so fills and copies are plain loops over
// 32-bit pixels. SDL's own SSE fill and copy use non-temporal stores, which
// bypass the cache and cost several times more on frames this small.
Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// r clipped to the surface; false when nothing is left.
bool Clip(const SDL_Surface* s, SDL_Rect& r) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, s->w), y1 = std::min(r.y + r.h, s->h);
  if (x1 <= x0 || y1 <= y0) return false;
  r = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Copies the rectangle `src` of `from` onto `to` with its corner at (x, y),
// clipped on both sides.
void CopyPixels(SDL_Surface* from, SDL_Rect src, SDL_Surface* to, int x, int y) {
  SDL_Rect s = src;
  if (!Clip(from, s)) return;
  x += s.x - src.x;
  y += s.y - src.y;
  SDL_Rect d{x, y, s.w, s.h};
  if (!Clip(to, d)) return;
  s.x += d.x - x;
  s.y += d.y - y;
  if (s.x == 0 && d.x == 0 && d.w == from->w && d.w == to->w && from->pitch == d.w * 4 &&
      to->pitch == d.w * 4) {
    // Whole rows of two unpadded surfaces: one block.
    std::memcpy(Row(to, d.y), Row(from, s.y), static_cast<std::size_t>(d.w) * d.h * 4);
    return;
  }
  for (int row = 0; row < d.h; ++row) {
    std::memcpy(Row(to, d.y + row) + d.x, Row(from, s.y + row) + s.x,
                static_cast<std::size_t>(d.w) * 4);
  }
}

// Fonts are opened once per file, face and pixel size; rendered texts are kept
// so that after the first frame no glyph is rasterised again.
class TextCache {
 public:
  ~TextCache() {
    for (auto& [key, surface] : texts_) SDL_FreeSurface(surface);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
  }

  TFontResolver resolver;
  std::uint64_t rasterisations = 0;

  TTF_Font* Font(const std::string& name, int points) {
    // Every text of a frame uses the same font: answer that without a lookup.
    if (last_ && points == lastPoints_ && name == lastName_) return last_;
    TTF_Font* font = Lookup(name, points);
    last_ = font;
    lastName_ = name;
    lastPoints_ = points;
    return font;
  }

  // The text as a surface of the canvas format: glyphs in `fg` over `bg`.
  SDL_Surface* Text(TTF_Font* font, std::string_view text, TColor fg, TColor bg) {
    auto found = texts_.find(TextKeyView{font, text, fg, bg});
    if (found != texts_.end()) return found->second;

    ++rasterisations;
    const std::string terminated(text);
    const SDL_Color f{RedOf(fg), GreenOf(fg), BlueOf(fg), 255};
    const SDL_Color b{RedOf(bg), GreenOf(bg), BlueOf(bg), 255};
    SDL_Surface* shaded = TTF_RenderUTF8_Shaded(font, terminated.c_str(), f, b);
    if (!shaded) throw EGraphicsError(std::string("cannot render text: ") + TTF_GetError());
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(shaded, kFormat, 0);
    SDL_FreeSurface(shaded);
    if (!converted) throw EGraphicsError(std::string("cannot convert text: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    Remember(TextKey{font, terminated, fg, bg}, converted);
    return converted;
  }

  // Glyphs only, as an alpha-blended surface (for a clear brush).
  SDL_Surface* Glyphs(TTF_Font* font, std::string_view text, TColor fg) {
    constexpr TColor kNoBackground = 0xFF000000;
    auto found = texts_.find(TextKeyView{font, text, fg, kNoBackground});
    if (found != texts_.end()) return found->second;
    ++rasterisations;
    const std::string terminated(text);
    const SDL_Color f{RedOf(fg), GreenOf(fg), BlueOf(fg), 255};
    SDL_Surface* blended = TTF_RenderUTF8_Blended(font, terminated.c_str(), f);
    if (!blended) throw EGraphicsError(std::string("cannot render text: ") + TTF_GetError());
    SDL_SetSurfaceBlendMode(blended, SDL_BLENDMODE_BLEND);
    Remember(TextKey{font, terminated, fg, kNoBackground}, blended);
    return blended;
  }

 private:
  // Texts are looked up by a view of the text, so a lookup copies nothing.
  struct TextKeyView {
    TTF_Font* font;
    std::string_view text;
    TColor fg, bg;
  };
  struct TextKey {
    TTF_Font* font;
    std::string text;
    TColor fg, bg;
  };
  struct TextKeyLess {
    using is_transparent = void;
    static TextKeyView View(const TextKey& k) { return {k.font, k.text, k.fg, k.bg}; }
    static TextKeyView View(const TextKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const TextKeyView x = View(a), y = View(b);
      if (x.font != y.font) return std::less<>()(x.font, y.font);
      if (x.fg != y.fg) return x.fg < y.fg;
      if (x.bg != y.bg) return x.bg < y.bg;
      return x.text < y.text;
    }
  };

  void Remember(TextKey key, SDL_Surface* surface) {
    // Texts are a handful of fixed labels; the bound only guards odd callers.
    if (texts_.size() >= 512) {
      for (auto& [k, s] : texts_) SDL_FreeSurface(s);
      texts_.clear();
    }
    texts_.emplace(std::move(key), surface);
  }

  TTF_Font* Lookup(const std::string& name, int points) {
    const int pixels = PointsToPixels(points);
    auto named = named_.find({name, pixels});
    if (named != named_.end()) return named->second;

    if (!resolver) throw EGraphicsError("no font source is configured for \"" + name + "\"");
    const TFontFile file = resolver(name);
    if (!ttfStarted_) {
      if (TTF_Init() != 0)
        throw EGraphicsError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
      ttfStarted_ = true;
    }
    auto key = std::make_tuple(file.Path, file.Index, pixels);
    auto open = fonts_.find(key);
    TTF_Font* font = nullptr;
    if (open != fonts_.end()) {
      font = open->second;
    } else {
      // At 72 dpi one point is one pixel, so the size below is the em height.
      font = TTF_OpenFontIndexDPI(file.Path.c_str(), pixels, file.Index, 72, 72);
      if (!font) {
        throw EGraphicsError("cannot open the font " + file.Path + ": " + TTF_GetError());
      }
      fonts_.emplace(key, font);
    }
    named_.emplace(std::make_pair(name, pixels), font);
    return font;
  }

  bool ttfStarted_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> named_;
  std::map<std::tuple<std::string, long, int>, TTF_Font*> fonts_;
  std::map<TextKey, SDL_Surface*, TextKeyLess> texts_;
  TTF_Font* last_ = nullptr;
  std::string lastName_;
  int lastPoints_ = 0;
};

TextCache& Cache() {
  static TextCache cache;
  return cache;
}

}  // namespace

void CopyWholeSurface(SDL_Surface* from, SDL_Surface* to, int x, int y) {
  CopyPixels(from, SDL_Rect{0, 0, from->w, from->h}, to, x, y);
}

int PointsToPixels(int points) {
  // The desktop's MulDiv rounding: 26 pt -> 34.67 -> 35 px.
  return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

void SetFontResolver(TFontResolver resolver) { Cache().resolver = std::move(resolver); }

void PreloadFont(const std::string& name, int points) { Cache().Font(name, points); }

std::uint64_t GlyphRasterisations() { return Cache().rasterisations; }

// ---- TCanvas ----

TCanvas::TCanvas(int width, int height) : surface_(NewSurface(width, height)) {}
TCanvas::~TCanvas() { SDL_FreeSurface(surface_); }

int TCanvas::Width() const { return surface_->w; }
int TCanvas::Height() const { return surface_->h; }

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style != TBrushStyle::bsSolid) return;
  SDL_Rect rect = ToSdl(r);
  if (!Clip(surface_, rect)) return;
  // Our pixel format is 0x00RRGGBB, the same layout as TColor.
  static_assert(kFormat == SDL_PIXELFORMAT_XRGB8888);
  const Uint32 color = Brush.Color & 0xFFFFFFu;
  // wmemset fills 32-bit words with the C library's vectorised code, and our
  // pixels are 32-bit words.
  static_assert(sizeof(wchar_t) == sizeof(Uint32));
  const auto fill = static_cast<wchar_t>(color);
  if (rect.x == 0 && rect.w == surface_->w && surface_->pitch == surface_->w * 4) {
    std::wmemset(reinterpret_cast<wchar_t*>(Row(surface_, rect.y)), fill,
                 static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
    return;
  }
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    Uint32* row = Row(surface_, y) + rect.x;
    if (rect.w < 16) {
      // Bars a few pixels wide: a call per row would cost more than the pixels.
      for (int x = 0; x < rect.w; ++x) row[x] = color;
    } else {
      std::wmemset(reinterpret_cast<wchar_t*>(row), fill, static_cast<std::size_t>(rect.w));
    }
  }
}

TRect TCanvas::TextExtent(std::string_view utf8) {
  TTF_Font* font = Cache().Font(Font.Name, Font.Size);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) w = 0;
  return TRect{0, 0, w, TTF_FontHeight(font)};
}

void TCanvas::PrepareText(std::string_view utf8) {
  if (utf8.empty()) return;
  TTF_Font* font = Cache().Font(Font.Name, Font.Size);
  if (Brush.Style == TBrushStyle::bsSolid) {
    Cache().Text(font, utf8, Font.Color, Brush.Color);
  } else {
    Cache().Glyphs(font, utf8, Font.Color);
  }
}

void TCanvas::TextOut(int x, int y, std::string_view utf8) {
  if (utf8.empty()) return;
  TTF_Font* font = Cache().Font(Font.Name, Font.Size);
  if (Brush.Style == TBrushStyle::bsSolid) {
    // The rendered box already carries the brush colour behind the glyphs.
    SDL_Surface* text = Cache().Text(font, utf8, Font.Color, Brush.Color);
    CopyPixels(text, SDL_Rect{0, 0, text->w, text->h}, surface_, x, y);
    return;
  }
  SDL_Surface* text = Cache().Glyphs(font, utf8, Font.Color);
  SDL_Rect dst{x, y, text->w, text->h};
  SDL_BlitSurface(text, nullptr, surface_, &dst);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  SDL_Rect d = ToSdl(dest);
  SDL_Rect s = ToSdl(sourceRect);
  if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return;
  if (d.w == s.w && d.h == s.h) {
    CopyPixels(source.surface_, s, surface_, d.x, d.y);
  } else {
    SDL_BlitScaled(source.surface_, &s, surface_, &d);
  }
}

TColor TCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  Uint32 raw = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r, g, b;
  SDL_GetRGB(raw, surface_->format, &r, &g, &b);
  return MakeColor(r, g, b);
}

// ---- TImage ----

TCanvas& TImage::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(width_, height_);
  return *canvas_;
}

// ---- TImageList ----

TImageList::~TImageList() {
  for (auto* s : images_) SDL_FreeSurface(s);
}

void TImageList::Add(const std::uint32_t* pixels) {
  SDL_Surface* s = NewSurface(width_, height_);
  std::vector<TRun> runs;
  for (int y = 0; y < height_; ++y) {
    Uint32* row = Row(s, y);
    for (int x = 0; x < width_;) {
      if ((pixels[y * width_ + x] >> 24) == 0) {
        row[x++] = 0;
        continue;
      }
      const int start = x;
      for (; x < width_ && (pixels[y * width_ + x] >> 24) != 0; ++x) {
        const std::uint32_t p = pixels[y * width_ + x];
        row[x] = SDL_MapRGB(s->format, RedOf(p), GreenOf(p), BlueOf(p));
      }
      runs.push_back(TRun{y, start, x - start});
    }
  }
  images_.push_back(s);
  runs_.push_back(std::move(runs));
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count()) return;
  SDL_Surface* from = images_[static_cast<std::size_t>(index)];
  SDL_Surface* to = canvas.Surface();
  const bool inside = x >= 0 && y >= 0 && x + width_ <= to->w && y + height_ <= to->h;
  for (const TRun& run : runs_[static_cast<std::size_t>(index)]) {
    if (inside) {
      Uint32* dst = Row(to, y + run.y) + x + run.x;
      const Uint32* src = Row(from, run.y) + run.x;
      if (run.length == 36) {
        // A whole tile row: a copy of known size, inlined by the compiler,
        // which is most of what drawing forty empty cells costs.
        std::memcpy(dst, src, 36 * 4);
      } else {
        std::memcpy(dst, src, static_cast<std::size_t>(run.length) * 4);
      }
    } else {
      CopyPixels(from, SDL_Rect{run.x, run.y, run.length, 1}, to, x + run.x, y + run.y);
    }
  }
}

}  // namespace platform
