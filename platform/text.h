// Text for the canvas: where a front end's font comes from, and the
// built-in table of the game's texts rendered ahead of time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace platform {

// The font a program wants, as one description a front end can look up.
struct TFontDesc {
  const char* Family = "";  // as the canvas's Font.Name asks for it
  int Points = 0;           // as Font.Size asks for it
  int PixelHeight = 0;      // em height at 96 pixels per inch
  // Family in plain ASCII, for a message box that may lack the font.
  const char* LatinFamily = "";
  // Families that may take its place, best first: those free systems ship,
  // and those of the system Family comes with (where that system has one
  // of the former, it got it from somewhere else; Wine finds the host's).
  std::span<const char* const> Fallbacks;
  std::span<const char* const> NativeFallbacks;
  // The package that installs the first of Fallbacks (Debian's name, which
  // its derivatives share), for the message when no font is found.
  const char* Package = "";
  // The language of the texts: a BCP 47 tag for font systems that choose by
  // language or script ("ja"), and its English name for messages.
  const char* Language = "";
  const char* LanguageName = "";
  // Every text the program draws; a font must cover all their characters.
  std::span<const char* const> Texts;
  // Printable ASCII on top of those (for messages and odd callers).
  bool AsciiToo = true;
};

// The code points of UTF-8 text; a malformed sequence stands for itself as
// U+FFFD, which no font has, so it cannot pass a coverage check unnoticed.
std::u32string DecodeUtf8(std::string_view utf8);

// Every character a font must have for `font`: those of its texts, and
// printable ASCII where it asks for that too; sorted, each once.
std::u32string NeededCharacters(const TFontDesc& font);

// One text rendered ahead of time: per pixel, how far it goes from the
// background (0) to the text colour (255), row by row, zero runs packed.
struct TTextTableEntry {
  const char* Text;   // UTF-8
  int Width, Height;  // the box TextOut covers
  const unsigned char* Packed;
  std::size_t PackedSize;
};

struct TTextTable {
  const char* Family = "";  // the Font.Name and Font.Size it answers for
  int Points = 0;
  std::span<const TTextTableEntry> Entries;
};

// The packing of TTextTableEntry::Packed: a byte b != 0 is one pixel of
// coverage b; a 0 is followed by one byte n (1..255): n pixels of 0.
std::vector<std::uint8_t> UnpackCoverage(const TTextTableEntry& entry);

// The colour of a pixel of coverage `level` between `bg` and `fg`: the same
// 256-step ramp SDL_ttf's shaded rendering uses, so a table text and a text
// rendered at run time give the same pixels.
constexpr TColor BlendCoverage(std::uint8_t level, TColor fg, TColor bg) {
  auto channel = [level](int f, int b) {
    return static_cast<std::uint8_t>(b + level * (f - b) / 255);
  };
  return MakeColor(channel(RedOf(fg), RedOf(bg)), channel(GreenOf(fg), GreenOf(bg)),
                   channel(BlueOf(fg), BlueOf(bg)));
}

// One text in the font colour over an opaque box of the background colour.
struct TTextImage {
  int Width = 0, Height = 0;
  std::vector<TColor> Pixels;  // 0x00RRGGBB, Width * Height
};

// What the canvas draws texts with: a front end's system source
// (frontend::SystemTextSource) or the built-in table (UseFonts).
class TTextSource {
 public:
  virtual ~TTextSource() = default;
  // Opens what `font` needs now, so a missing font is reported at start-up.
  virtual void Preload(const TFont& font) = 0;
  // The text as TextOut draws it, box included. Throws EGraphicsError.
  virtual TTextImage Render(const TFont& font, std::string_view utf8, TColor background) = 0;
};

// The source every canvas draws its texts with; nullptr removes it. The
// canvas forgets the texts it had cached. The source must outlive its use.
void SetTextSource(TTextSource* source);

// Draws from a built-in table: only the table's texts, in its one font and
// size, in any colour pair. Anything else throws EGraphicsError.
class TTableTextSource : public TTextSource {
 public:
  explicit TTableTextSource(const TTextTable& table) : table_(table) {}
  void Preload(const TFont& font) override;
  TTextImage Render(const TFont& font, std::string_view utf8, TColor background) override;

 private:
  const TTextTable& table_;
};

// Makes the text source every canvas draws with, held until the next call:
// the front end's system source for `font` where it has one, otherwise the
// built-in `table`, once it is found to hold every text of `font` in its
// family and size. Throws EGraphicsError when neither can draw the texts,
// and what the front end throws (a system font that should be there and is
// not). The font is opened now, so a missing one is reported at start-up.
void UseFonts(const TFontDesc& font, const TTextTable& table);

}  // namespace platform
