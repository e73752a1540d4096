// Finds the font a program draws its texts with through fontconfig: the
// family it asks for if it is installed, otherwise one of its fallbacks or
// any font covering the texts' language, and never a font that would draw
// empty boxes in place of its texts.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace platform {

// One face as the font system describes it.
struct FontCandidate {
  std::vector<std::string> families;  // every name the face answers to
  std::string file;
  int index = 0;  // face within the file; collections hold several
  bool scalable = true;
  bool proportional = true;
  std::function<bool(char32_t)> hasChar;  // the face's character set
};

// The installed fonts as the lookup sees them, so tests can stand in for
// the font system.
class FontCatalog {
 public:
  virtual ~FontCatalog() = default;
  // The best matches for a family name, best first. Like fontconfig, this may
  // answer with faces of other families.
  virtual std::vector<FontCandidate> Match(const std::string& family) const = 0;
  // Faces the font system reports as covering `language` (a BCP 47 tag),
  // best first.
  virtual std::vector<FontCandidate> Covering(const std::string& language) const = 0;
};

// One face of a font file, as the lookup chose it and SDL_ttf opens it.
struct TFontFile {
  std::string Family;  // the face's own spelling of the family found
  std::string Path;
  long Index = 0;  // face within a collection
};

// How a package gets installed here, for the missing-font message.
struct TInstallContext {
  bool root = false;       // the user is root
  bool hasSudo = false;    // sudo is on PATH
  bool hasAptGet = false;  // apt-get is on PATH (Debian and its kin)
};
TInstallContext ThisSystem();

// A family name as a message box without that font can show it: plain
// ASCII, full-width Latin letters made plain; empty where it has no such
// form.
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
// covering font.Language (proportional ones before fixed-width ones). A
// family step accepts only faces that carry that family name. Throws
// FontNotFound.
TFontFile FindGameFont(const FontCatalog& catalog, const TFontDesc& font);

// The system's fontconfig with its full configuration.
const FontCatalog& SystemFontCatalog();

// The system's fontconfig with only the installed fonts configured: the
// standard folders and what the local and the user's configuration add. It
// starts several times faster. nullptr where it cannot be set up.
const FontCatalog* FastFontCatalog();

// Whether only the full configuration will do: the user set a FONTCONFIG_*
// variable in `environment` (NAME=VALUE entries, nullptr last), or the game
// runs in a sandbox (a Flatpak) whose font folders only it knows.
bool NeedsFullFontConfig(const char* const* environment, bool inSandbox);

// FindGameFont over the system's fontconfig: the fast configuration first,
// unless NeedsFullFontConfig, then the full one.
TFontFile FindSystemGameFont(const TFontDesc& font);

}  // namespace platform
