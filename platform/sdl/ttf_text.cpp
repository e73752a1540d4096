/*
 * Renders texts with SDL_ttf, either as coloured pixels or as raw coverage levels. Both ways go
 * through Open, which finds or opens the font, and Shaded, which draws the text. The library is
 * started by the first font that has to be opened, and opened fonts stay in named_ until the
 * destructor closes them.
 */
#include "platform/sdl/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace platform {

namespace {
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Never returns null: a failed rendering throws. The view need not end in a zero byte, which
// SDL_ttf expects, hence the copy.
SurfacePtr Shaded(TTF_Font* font, std::string_view utf8, TColor fg, TColor bg) {
  const std::string terminated(utf8);
  const SDL_Color f{RedOf(fg), GreenOf(fg), BlueOf(fg), 255};
  const SDL_Color b{RedOf(bg), GreenOf(bg), BlueOf(bg), 255};
  SurfacePtr shaded(TTF_RenderUTF8_Shaded(font, terminated.c_str(), f, b), SDL_FreeSurface);
  if (!shaded) throw EGraphicsError(std::string("cannot render text: ") + TTF_GetError());
  return shaded;
}
}  // namespace

TTtfTextSource::~TTtfTextSource() {
  // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
  for (auto& [key, open] : named_) TTF_CloseFont(open.first);
  if (started_) TTF_Quit();
}

TTF_Font* TTtfTextSource::Open(const TFont& font) {
  const int pixels = PointsToPixels(font.Size);
  // The key holds pixels, not points, and no colour: texts in different colours share one open
  // font.
  const auto found = named_.find({font.Name, pixels});
  if (found != named_.end()) return found->second.first;
  // Runs only for a font not yet open. If it throws, nothing has been stored, and the next call
  // asks again.
  const TFontFile file = resolve_(font);
  if (!started_) {
    if (TTF_Init() != 0)
      throw EGraphicsError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    started_ = true;
  }
  // At 72 dpi one point is one pixel, so the size below is the em height.
  TTF_Font* opened = TTF_OpenFontIndexDPI(file.Path.c_str(), pixels, file.Index, 72, 72);
  if (!opened) throw EGraphicsError("cannot open the font " + file.Path + ": " + TTF_GetError());
  named_.emplace(std::make_pair(font.Name, pixels), std::make_pair(opened, file));
  return opened;
}

// Only looks the font up; one that was never opened gives an empty TFontFile.
TFontFile TTtfTextSource::FileOf(const TFont& font) const {
  const auto found = named_.find({font.Name, PointsToPixels(font.Size)});
  return found == named_.end() ? TFontFile{} : found->second.second;
}

TTextImage TTtfTextSource::Render(const TFont& font, std::string_view utf8, TColor background) {
  const TColor fg = font.Color & 0xFFFFFFu;
  SurfacePtr shaded = Shaded(Open(font), utf8, fg, background);
  // The conversion replaces palette indexes with their colours, so each pixel can be read as one
  // 32-bit value.
  SurfacePtr converted(SDL_ConvertSurfaceFormat(shaded.get(), SDL_PIXELFORMAT_XRGB8888, 0),
                       SDL_FreeSurface);
  if (!converted) throw EGraphicsError(std::string("cannot convert text: ") + SDL_GetError());
  TTextImage image{converted->w, converted->h, {}};
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
  for (int y = 0; y < image.Height; ++y) {
    // Rows lie pitch bytes apart, which may be more than the width needs, so the row start is
    // counted in bytes before the cast.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) +
                                                      y * converted->pitch);
    for (int x = 0; x < image.Width; ++x) image.Pixels[y * image.Width + x] = row[x] & 0xFFFFFFu;
  }
  return image;
}

TTtfTextSource::TCoverage TTtfTextSource::RenderCoverage(const TFont& font, std::string_view utf8) {
  SurfacePtr shaded = Shaded(Open(font), utf8, clWhite, clBlack);
  // The loop below takes each byte as one pixel's palette index, which holds only at this depth.
  if (shaded->format->BytesPerPixel != 1) {
    throw EGraphicsError("SDL_ttf's shaded text is not 8 bits a pixel here");
  }
  TCoverage coverage{shaded->w, shaded->h, {}};
  coverage.Levels.resize(static_cast<std::size_t>(coverage.Width) * coverage.Height);
  for (int y = 0; y < coverage.Height; ++y) {
    const auto* row = static_cast<const Uint8*>(shaded->pixels) + y * shaded->pitch;
    for (int x = 0; x < coverage.Width; ++x) coverage.Levels[y * coverage.Width + x] = row[x];
  }
  return coverage;
}

}  // namespace platform
