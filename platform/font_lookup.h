// Finds the font the game draws its texts with: the Windows Japanese Gothic
// if it is installed, otherwise a proportional Japanese Gothic, and never a
// font that would draw empty boxes in place of the labels.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The family the game's artwork was laid out with, written as Windows names
// it (full-width letters).
inline constexpr const char* GameFontFamily = "ＭＳ Ｐゴシック";

// Proportional Japanese Gothics that take its place, best first.
inline constexpr const char* FallbackFamilies[] = {"IPAPGothic", "VL PGothic", "Noto Sans CJK JP"};

// 26 points at 96 pixels per inch, rounded as Windows does: the character
// height (em size) in pixels.
inline constexpr int GameFontPixelHeight = 35;

// The package that provides the first fallback on Debian.
inline constexpr const char* FontPackage = "fonts-ipafont-gothic";

// Every character the game draws: its labels and title texts, and printable
// ASCII for the rest.
std::u32string_view GameCharacters();

// One face as the font system describes it.
struct FontCandidate {
  std::vector<std::string> families;  // every name the face answers to
  std::string file;
  int index = 0;  // face within the file; collections hold several
  bool scalable = true;
  bool proportional = true;
  std::function<bool(char32_t)> hasChar;  // the face's character set
};

// The font system as the lookup sees it, so tests can stand in for it.
class FontSource {
 public:
  virtual ~FontSource() = default;
  // The best matches for a family name, best first. Like fontconfig, this may
  // answer with faces of other families.
  virtual std::vector<FontCandidate> Match(const std::string& family) const = 0;
  // Faces the font system reports as covering Japanese, best first.
  virtual std::vector<FontCandidate> CoveringJapanese() const = 0;
};

struct FontChoice {
  std::string family;
  std::string file;
  int index = 0;
};

// No installed font can draw the game's texts. The message says what to
// install.
class FontNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first face, in this order, that is scalable and has every one of
// GameCharacters(): GameFontFamily, each of FallbackFamilies, then any face
// covering Japanese (proportional ones before fixed-width ones). A family
// step accepts only faces that carry that family name. Throws FontNotFound.
FontChoice FindGameFont(const FontSource& source);

// The system's fontconfig.
const FontSource& SystemFontSource();

// FindGameFont over the system's fontconfig.
FontChoice FindSystemGameFont();

}  // namespace platform
