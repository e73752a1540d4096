// Text drawn by GDI, as a Windows program draws it: TextOutW in an opaque
// background mode over the brush colour, in the font the system's mapper
// gives for the name.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/win32/device_context.h"

namespace platform::win32 {

// UTF-8 to UTF-16 and back; invalid UTF-8 throws EGraphicsError.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// What the system made of one family the game asked for.
struct TFaceCheck {
  std::wstring Asked;
  std::wstring Got;       // GetTextFaceW's answer for the font made from Asked
  int Missing = 0;        // characters of the texts the face has no glyph for
  bool Accepted = false;  // Got is Asked and nothing is missing
};

// Tries the family of `font`, then its native fallbacks, at its pixel
// height with the character set of its language. The font mapper
// substitutes without a word
// (under Wine, "ＭＳ Ｐゴシック" comes back as whatever Japanese face the host
// has), so a face counts only when GetTextFaceW names the family asked for
// and it has a glyph for every character of font.Texts (and printable ASCII
// where font.AsciiToo). Returns one check per family tried, in order; the
// search stops at the first accepted one.
std::vector<TFaceCheck> CheckFaces(const TFontDesc& font);

// The characters a face must cover for `font`, each once.
std::wstring CharactersOf(const TFontDesc& font);

// The GDI character set of the language of `font`'s texts, from the
// language's ANSI code page as the system's locale tables give it (932,
// SHIFTJIS_CHARSET, for "ja"); DEFAULT_CHARSET where the system knows none.
BYTE CharsetOf(const TFontDesc& font);

// Makes the GDI font for a family at a pixel (em) height.
HFONT MakeFont(const std::wstring& family, int pixelHeight, BYTE charset);

// Draws with GDI. Requests for the game's family and size use the accepted
// face; any other family is asked of the font mapper as it is.
class TGdiTextSource : public TTextSource {
 public:
  // `font` as the canvas asks for it; `face` the face that stands for it.
  TGdiTextSource(const TFontDesc& font, const std::wstring& face);
  ~TGdiTextSource() override;
  TGdiTextSource(const TGdiTextSource&) = delete;
  TGdiTextSource& operator=(const TGdiTextSource&) = delete;

  void Preload(const TFont& font) override;
  TTextImage Render(const TFont& font, std::string_view utf8, TColor background) override;

 private:
  HFONT FontFor(const TFont& font);
  // Makes the font of `family` at `pixelHeight` for `key` and keeps it;
  // throws EGraphicsError where GDI makes none.
  HFONT AddFont(const std::pair<std::string, int>& key, const std::wstring& family,
                int pixelHeight);

  std::string gameFamily_;
  int gamePoints_;
  BYTE charset_;
  TMemoryDC dc_;
  // Fonts stay made for the whole run: a text cache miss makes no new font.
  std::map<std::pair<std::string, int>, HFONT> fonts_;
};

}  // namespace platform::win32
