#include "platform/text.h"

#include <algorithm>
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

std::vector<std::uint8_t> UnpackCoverage(const TTextTableEntry& entry) {
  const std::size_t size = static_cast<std::size_t>(std::max(entry.Width, 0)) *
                           static_cast<std::size_t>(std::max(entry.Height, 0));
  std::vector<std::uint8_t> coverage;
  coverage.reserve(size);
  for (std::size_t i = 0; i < entry.PackedSize; ++i) {
    const unsigned char b = entry.Packed[i];
    if (b != 0) {
      coverage.push_back(b);
    } else if (i + 1 < entry.PackedSize && entry.Packed[i + 1] != 0) {
      coverage.insert(coverage.end(), entry.Packed[++i], 0);
    } else {
      throw EGraphicsError(std::string("the built-in text \"") + entry.Text + "\" is damaged");
    }
  }
  if (coverage.size() != size) {
    throw EGraphicsError(std::string("the built-in text \"") + entry.Text + "\" has a wrong size");
  }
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
  const std::vector<std::uint8_t> coverage = UnpackCoverage(*entry);
  TTextImage image{entry->Width, entry->Height, std::vector<TColor>(coverage.size())};
  std::transform(coverage.begin(), coverage.end(), image.Pixels.begin(), [&](std::uint8_t level) {
    return BlendCoverage(level, font.Color & 0xFFFFFFu, background);
  });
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
