#include "platform/text.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "platform/frontend.h"

namespace platform {

namespace {

// The code points of UTF-8 text; a malformed sequence stands for itself as
// U+FFFD, which no font lookup will find, so it cannot pass unnoticed.
void AppendCodePoints(std::string_view utf8, std::u32string& out) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > utf8.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = valid && (next >> 6) == 2;
      c = (c << 6) | (next & 0x3F);
    }
    out += valid ? c : U'\uFFFD';
    i += valid ? length : 1;
  }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  AppendCodePoints(utf8, out);
  return out;
}

std::u32string NeededCharacters(const TFontDesc& font) {
  std::u32string all;
  for (const char* text : font.Texts) AppendCodePoints(text, all);
  if (font.AsciiToo) {
    for (char32_t c = U' '; c <= U'~'; ++c) all += c;
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

namespace {
// Walks `entry`'s packed coverage: put(at, level) for each pixel outside the
// zero runs, zeros(at, n) for each run of n pixels of 0, `at` counting
// pixels from the first. Throws when the packing is damaged or does not
// fill the entry's box exactly.
template <class Put, class Zeros>
void ForEachCoverage(const TTextTableEntry& entry, Put put, Zeros zeros) {
  const std::size_t size = static_cast<std::size_t>(std::max(entry.Width, 0)) *
                           static_cast<std::size_t>(std::max(entry.Height, 0));
  std::size_t count = 0;
  for (std::size_t i = 0; i < entry.PackedSize; ++i) {
    const unsigned char b = entry.Packed[i];
    if (b != 0) {
      if (count < size) put(count, b);
      ++count;
    } else if (i + 1 < entry.PackedSize && entry.Packed[i + 1] != 0) {
      const std::size_t run = entry.Packed[++i];
      if (count + run <= size) zeros(count, run);
      count += run;
    } else {
      throw EGraphicsError(std::string("the built-in text \"") + entry.Text + "\" is damaged");
    }
  }
  if (count != size) {
    throw EGraphicsError(std::string("the built-in text \"") + entry.Text + "\" has a wrong size");
  }
}
}  // namespace

std::vector<std::uint8_t> UnpackCoverage(const TTextTableEntry& entry) {
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(std::max(entry.Width, 0)) *
                                     static_cast<std::size_t>(std::max(entry.Height, 0)));
  ForEachCoverage(
      entry, [&](std::size_t at, std::uint8_t level) { coverage[at] = level; },
      [](std::size_t, std::size_t) {});
  return coverage;
}

namespace {
void CheckFont(const TTextTable& table, const TFont& font) {
  if (font.Name != table.Family || font.Size != table.Points) {
    throw EGraphicsError("the built-in texts are in \"" + std::string(table.Family) + "\" at " +
                         std::to_string(table.Points) + " points, not \"" + font.Name + "\" at " +
                         std::to_string(font.Size));
  }
}
}  // namespace

void TTableTextSource::Preload(const TFont& font) { CheckFont(table_, font); }

TTextImage TTableTextSource::Render(const TFont& font, std::string_view utf8, TColor background) {
  CheckFont(table_, font);
  const auto entry = std::find_if(table_.Entries.begin(), table_.Entries.end(),
                                  [&](const TTextTableEntry& e) { return utf8 == e.Text; });
  if (entry == table_.Entries.end()) {
    throw EGraphicsError("\"" + std::string(utf8) + "\" is not one of the built-in texts");
  }
  // One blend per coverage level, not one per pixel: the first frame
  // renders three texts, and a page runs this before its code is optimised.
  const TColor fg = font.Color & 0xFFFFFFu;
  std::array<TColor, 256> ramp;
  for (int level = 0; level < 256; ++level) {
    ramp[level] = BlendCoverage(static_cast<std::uint8_t>(level), fg, background);
  }
  TTextImage image{entry->Width, entry->Height,
                   std::vector<TColor>(static_cast<std::size_t>(std::max(entry->Width, 0)) *
                                       static_cast<std::size_t>(std::max(entry->Height, 0)))};
  TColor* pixels = image.Pixels.data();
  ForEachCoverage(
      *entry, [&](std::size_t at, std::uint8_t level) { pixels[at] = ramp[level]; },
      [&](std::size_t at, std::size_t run) { std::fill_n(pixels + at, run, ramp[0]); });
  return image;
}

namespace {
// Every text of `font` is in the table, in the font's family and size.
void CheckCoverage(const TTextTable& table, const TFontDesc& font) {
  if (std::string_view(font.Family) != table.Family || font.Points != table.Points) {
    throw EGraphicsError(std::string("no installed font can draw the game's ") + font.LanguageName +
                         " texts, and the built-in ones are not in its font \"" + font.Family +
                         "\"");
  }
  for (const char* text : font.Texts) {
    const bool found =
        std::any_of(table.Entries.begin(), table.Entries.end(),
                    [&](const TTextTableEntry& e) { return std::string_view(e.Text) == text; });
    if (!found) {
      throw EGraphicsError(std::string("no installed font can draw the game's ") +
                           font.LanguageName + " texts, and none is built in for \"" + text + "\"");
    }
  }
}
}  // namespace

void UseFonts(const TFontDesc& font, const TTextTable& table) {
  // Held for the whole run: canvases may draw texts until the program ends.
  static std::unique_ptr<TTextSource> held;
  SetTextSource(nullptr);
  held.reset();
  std::unique_ptr<TTextSource> source = frontend::SystemTextSource(font);
  if (!source) {
    CheckCoverage(table, font);
    source = std::make_unique<TTableTextSource>(table);
  }
  TFont wanted;
  wanted.Name = font.Family;
  wanted.Size = font.Points;
  source->Preload(wanted);
  held = std::move(source);
  SetTextSource(held.get());
}

}  // namespace platform
