#include "platform/graphics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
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
    const int pixels = PointsToPixels(points);
    auto named = named_.find({name, pixels});
    if (named != named_.end()) return named->second;

    if (!resolver) throw EGraphicsError("no font source is configured for \"" + name + "\"");
    const TFontFile file = resolver(name);
    if (!ttfStarted_) {
      if (TTF_Init() != 0) throw EGraphicsError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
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

  // The text as a surface of the canvas format: glyphs in `fg` over `bg`.
  SDL_Surface* Text(TTF_Font* font, const std::string& text, TColor fg, TColor bg) {
    auto key = std::make_tuple(font, text, fg, bg);
    auto found = texts_.find(key);
    if (found != texts_.end()) return found->second;

    ++rasterisations;
    const SDL_Color f{RedOf(fg), GreenOf(fg), BlueOf(fg), 255};
    const SDL_Color b{RedOf(bg), GreenOf(bg), BlueOf(bg), 255};
    SDL_Surface* shaded = TTF_RenderUTF8_Shaded(font, text.c_str(), f, b);
    if (!shaded) throw EGraphicsError(std::string("cannot render text: ") + TTF_GetError());
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(shaded, kFormat, 0);
    SDL_FreeSurface(shaded);
    if (!converted) throw EGraphicsError(std::string("cannot convert text: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    // Texts are a handful of fixed labels; the bound only guards odd callers.
    if (texts_.size() >= 512) {
      for (auto& [k, s] : texts_) SDL_FreeSurface(s);
      texts_.clear();
    }
    texts_.emplace(key, converted);
    return converted;
  }

  // Glyphs only, as an alpha-blended surface (for a clear brush).
  SDL_Surface* Glyphs(TTF_Font* font, const std::string& text, TColor fg) {
    auto key = std::make_tuple(font, text, fg, TColor{0xFF000000});
    auto found = texts_.find(key);
    if (found != texts_.end()) return found->second;
    ++rasterisations;
    const SDL_Color f{RedOf(fg), GreenOf(fg), BlueOf(fg), 255};
    SDL_Surface* blended = TTF_RenderUTF8_Blended(font, text.c_str(), f);
    if (!blended) throw EGraphicsError(std::string("cannot render text: ") + TTF_GetError());
    SDL_SetSurfaceBlendMode(blended, SDL_BLENDMODE_BLEND);
    texts_.emplace(key, blended);
    return blended;
  }

 private:
  bool ttfStarted_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> named_;
  std::map<std::tuple<std::string, long, int>, TTF_Font*> fonts_;
  std::map<std::tuple<TTF_Font*, std::string, TColor, TColor>, SDL_Surface*> texts_;
};

TextCache& Cache() {
  static TextCache cache;
  return cache;
}

}  // namespace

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
  if (Brush.Style != TBrushStyle::bsSolid || r.Width() <= 0 || r.Height() <= 0) return;
  const SDL_Rect rect = ToSdl(r);
  const Uint32 color =
      SDL_MapRGB(surface_->format, RedOf(Brush.Color), GreenOf(Brush.Color), BlueOf(Brush.Color));
  SDL_FillRect(surface_, &rect, color);
}

TRect TCanvas::TextExtent(const std::string& utf8) {
  TTF_Font* font = Cache().Font(Font.Name, Font.Size);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
  return TRect{0, 0, w, TTF_FontHeight(font)};
}

void TCanvas::TextOut(int x, int y, const std::string& utf8) {
  if (utf8.empty()) return;
  TTF_Font* font = Cache().Font(Font.Name, Font.Size);
  SDL_Surface* text = Brush.Style == TBrushStyle::bsSolid
                          ? Cache().Text(font, utf8, Font.Color, Brush.Color)
                          : Cache().Glyphs(font, utf8, Font.Color);
  SDL_Rect dst{x, y, text->w, text->h};
  SDL_BlitSurface(text, nullptr, surface_, &dst);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  SDL_Rect d = ToSdl(dest);
  SDL_Rect s = ToSdl(sourceRect);
  if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return;
  if (d.w == s.w && d.h == s.h) {
    SDL_BlitSurface(source.surface_, &s, surface_, &d);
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
  // Transparent pixels get a colour key that no opaque pixel of this image
  // uses. Tile colours are 15-bit exact, so the first off-grid guess fits.
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  std::uint32_t keyRgb = 0x010203;
  for (bool clash = true; clash;) {
    clash = false;
    for (std::size_t i = 0; i < count && !clash; ++i)
      clash = (pixels[i] >> 24) != 0 && (pixels[i] & 0xFFFFFF) == keyRgb;
    if (clash) ++keyRgb;
  }
  const Uint32 key = SDL_MapRGB(s->format, RedOf(keyRgb), GreenOf(keyRgb), BlueOf(keyRgb));
  SDL_LockSurface(s);
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = pixels[y * width_ + x];
      row[x] = (p >> 24) == 0 ? key : SDL_MapRGB(s->format, RedOf(p), GreenOf(p), BlueOf(p));
    }
  }
  SDL_UnlockSurface(s);
  SDL_SetColorKey(s, SDL_TRUE, key);
  SDL_SetSurfaceRLE(s, 1);
  images_.push_back(s);
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count()) return;
  SDL_Rect dst{x, y, width_, height_};
  SDL_BlitSurface(images_[static_cast<std::size_t>(index)], nullptr, canvas.Surface(), &dst);
}

}  // namespace platform
