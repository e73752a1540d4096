// Texts rendered at run time by SDL2_ttf from a font file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/sdl/font_lookup.h"
#include "platform/text.h"

struct _TTF_Font;

namespace platform {

// Which file a font name stands for. May throw EGraphicsError (no font).
using TFontResolver = std::function<TFontFile(const TFont& font)>;

class TTtfTextSource : public TTextSource {
 public:
  explicit TTtfTextSource(TFontResolver resolve) : resolve_(std::move(resolve)) {}
  ~TTtfTextSource() override;
  TTtfTextSource(const TTtfTextSource&) = delete;
  TTtfTextSource& operator=(const TTtfTextSource&) = delete;

  void Preload(const TFont& font) override { Open(font); }
  // SDL_ttf's shaded rendering: antialiased glyphs over an opaque box.
  TTextImage Render(const TFont& font, std::string_view utf8, TColor background) override;

  // The same rendering as coverage levels 0..255, the index into the ramp
  // from background to text colour (see BlendCoverage).
  struct TCoverage {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Levels;
  };
  TCoverage RenderCoverage(const TFont& font, std::string_view utf8);

  // The file `font` was opened from (after a Preload or Render).
  TFontFile FileOf(const TFont& font) const;

 private:
  _TTF_Font* Open(const TFont& font);

  TFontResolver resolve_;
  bool started_ = false;
  std::map<std::pair<std::string, int>, std::pair<_TTF_Font*, TFontFile>> named_;
};

}  // namespace platform
