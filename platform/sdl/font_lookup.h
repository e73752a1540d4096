// Finds the font a program draws its texts with through fontconfig: the
// family it asks for if it is installed, otherwise one of its fallbacks or
// any font covering Japanese, and never a font that would draw empty boxes
// in place of its texts.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace platform {

// The package that provides the first fallback on Debian.
inline constexpr const char* FontPackage = "fonts-ipafont-gothic";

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

// How a package gets installed here, for the missing-font message.
struct TInstallContext {
  bool root = false;       // the user is root
  bool hasSudo = false;    // sudo is on PATH
  bool hasAptGet = false;  // apt-get is on PATH (Debian and its kin)
};
TInstallContext ThisSystem();

// A family name as a message box without that font can show it: plain ASCII,
// the Latin name for the Japanese names of the Windows fonts.
std::string LatinFamilyName(std::string_view family);

// Which families were looked for and what to install, in plain ASCII.
std::string FontNotFoundMessage(const TFontDesc& font, const TInstallContext& how);

// No installed font can draw the game's texts. The message says what to
// install.
class FontNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first face, in this order, that is scalable and has every one of
// NeededCharacters(font): font.Family, each of font.Fallbacks, then any face
// covering Japanese (proportional ones before fixed-width ones). A family
// step accepts only faces that carry that family name. Throws FontNotFound.
FontChoice FindGameFont(const FontSource& source, const TFontDesc& font);

// The system's fontconfig with its full configuration.
const FontSource& SystemFontSource();

// The system's fontconfig with only the installed fonts configured: the
// standard folders and what the local and the user's configuration add. It
// starts several times faster. nullptr where it cannot be set up.
const FontSource* FastFontSource();

// Whether only the full configuration will do: the user set a FONTCONFIG_*
// variable in `environment` (NAME=VALUE entries, nullptr last), or the game
// runs in a sandbox (a Flatpak) whose font folders only it knows.
bool NeedsFullFontConfig(const char* const* environment, bool inSandbox);

// FindGameFont over the system's fontconfig: the fast configuration first,
// unless NeedsFullFontConfig, then the full one.
FontChoice FindSystemGameFont(const TFontDesc& font);

}  // namespace platform
