#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace platform {

namespace {

// Family names compare as fontconfig compares them: ASCII case and spaces do
// not count ("IPA PGothic" is "IPAPGothic").
std::string FoldFamily(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == ' ') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

// The face's own spelling of `family`, or nullptr if it has no such name.
const std::string* FamilyName(const FontCandidate& candidate, std::string_view family) {
  const std::string wanted = FoldFamily(family);
  for (const std::string& name : candidate.families) {
    if (FoldFamily(name) == wanted) return &name;
  }
  return nullptr;
}

// Usable for the game: can be drawn at any size and has every character of
// its texts.
bool CanDrawGameTexts(const FontCandidate& candidate, const std::u32string& needed) {
  if (!candidate.scalable || candidate.file.empty() || !candidate.hasChar) return false;
  return std::all_of(needed.begin(), needed.end(), candidate.hasChar);
}

TFontFile ChoiceOf(const FontCandidate& candidate, std::string family) {
  return TFontFile{std::move(family), candidate.file, candidate.index};
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (folder.empty()) continue;
    const std::string file = std::string(folder) + "/" + program;
    if (access(file.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

TInstallContext ThisSystem() {
  return TInstallContext{geteuid() == 0, OnPath("sudo"), OnPath("apt-get")};
}

std::string LatinFamilyName(std::string_view family) {
  if (IsAscii(family)) return std::string(family);
  // Full-width Latin letters and digits as their plain forms; what stays
  // beyond ASCII would come out as garbage.
  const std::u32string wide = DecodeUtf8(family);
  std::string plain;
  for (const char32_t c : wide) {
    if (c >= U'\uFF01' && c <= U'\uFF5E') {
      plain += static_cast<char>(c - U'\uFF01' + U'!');
    } else if (c == U'\u3000' || c == U' ') {
      plain += ' ';
    } else if (c < 0x80) {
      plain += static_cast<char>(c);
    } else {
      return {};
    }
  }
  return plain;
}

std::string FontNotFoundMessage(const TFontDesc& font, const TInstallContext& how) {
  std::string looked;
  auto add = [&looked](std::string_view family) {
    const std::string name = LatinFamilyName(family);
    if (name.empty()) return;
    looked += (looked.empty() ? "" : ", ") + name;
  };
  add(*font.LatinFamily ? font.LatinFamily : font.Family);
  for (const char* family : font.Fallbacks) add(family);
  const std::string language = font.LanguageName;
  std::string message =
      "No installed font can draw the game's " + language + " texts (looked for " +
      (looked.empty() ? std::string() : looked + " and ") + "any font covering " + language + "). ";
  const std::string package = font.Package;
  const std::string command = "apt-get install " + package;
  if (!how.hasAptGet) {
    return message + "Install a " + language +
           " font with the system's package manager; on Debian and Ubuntu it is the package " +
           package + ".";
  }
  message += "Install one, for example the package " + package + ": ";
  if (how.root) return message + command;
  if (how.hasSudo) return message + "sudo " + command;
  return message + "ask the administrator to run " + command;
}

TFontFile FindGameFont(const FontCatalog& catalog, const TFontDesc& font) {
  const std::u32string needed = NeededCharacters(font);
  std::vector<std::string> families{font.Family};
  families.insert(families.end(), font.Fallbacks.begin(), font.Fallbacks.end());
  for (const std::string& family : families) {
    // The font system offers its best match whatever the name, often a
    // Latin font; only a face of this very family counts here.
    for (const FontCandidate& candidate : catalog.Match(family)) {
      const std::string* name = FamilyName(candidate, family);
      if (name && CanDrawGameTexts(candidate, needed)) return ChoiceOf(candidate, *name);
    }
  }

  std::vector<FontCandidate> covering = catalog.Covering(font.Language);
  std::stable_partition(covering.begin(), covering.end(),
                        [](const FontCandidate& candidate) { return candidate.proportional; });
  for (const FontCandidate& candidate : covering) {
    if (CanDrawGameTexts(candidate, needed)) {
      return ChoiceOf(candidate,
                      candidate.families.empty() ? candidate.file : candidate.families.front());
    }
  }
  throw FontNotFound(FontNotFoundMessage(font, ThisSystem()));
}

namespace {

const char* AsText(const FcChar8* text) { return reinterpret_cast<const char*>(text); }
const FcChar8* AsFc(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

FontCandidate CandidateOf(FcPattern* font) {
  FontCandidate candidate;
  FcChar8* text = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &text) == FcResultMatch; ++i) {
    candidate.families.emplace_back(AsText(text));
  }
  if (FcPatternGetString(font, FC_FILE, 0, &text) == FcResultMatch) candidate.file = AsText(text);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) candidate.index = index;
  FcBool scalable = FcTrue;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch) {
    candidate.scalable = scalable == FcTrue;
  }
  // Dual-width CJK fonts are the fixed-pitch kind (full- and half-width).
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch) {
    candidate.proportional = spacing < FC_DUAL;
  }
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch) {
    // The pattern goes away before the candidate does; keep a reference.
    std::shared_ptr<FcCharSet> kept(FcCharSetCopy(charset), FcCharSetDestroy);
    candidate.hasChar = [kept](char32_t c) { return FcCharSetHasChar(kept.get(), c) == FcTrue; };
  }
  return candidate;
}

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

PatternPtr PreparedPattern(FcConfig* config, const char* family, const char* lang) {
  PatternPtr pattern(FcPatternCreate(), FcPatternDestroy);
  if (!pattern) return pattern;
  FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(family));
  if (lang) FcPatternAddString(pattern.get(), FC_LANG, AsFc(lang));
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The full system configuration is dozens of XML files whose parsing is most
// of the game's start-up beyond SDL's own. Finding the game's font needs only
// the installed fonts: the standard font and cache directories, plus what the
// local and the user's configuration add. The full configuration remains the
// fallback when this finds nothing, and the only choice where the user or a
// sandbox configures fontconfig (NeedsFullFontConfig): this one would pass
// over their settings.
constexpr const char* kFontsOnlyConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/local.conf</include>
  <include ignore_missing="yes" prefix="xdg">fontconfig/fonts.conf</include>
</fontconfig>
)";

FcConfig* FontsOnlyConfig() {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  if (FcConfigParseAndLoadFromMemory(config, AsFc(kFontsOnlyConfig), FcFalse) == FcTrue &&
      FcConfigBuildFonts(config) == FcTrue) {
    return config;
  }
  FcConfigDestroy(config);
  return nullptr;
}

class FontconfigCatalog final : public FontCatalog {
 public:
  // nullptr: the full system configuration.
  explicit FontconfigCatalog(FcConfig* config)
      : config_(config), ready_(config != nullptr || FcInit() == FcTrue) {}

  std::vector<FontCandidate> Match(const std::string& family) const override {
    std::vector<FontCandidate> found;
    if (!ready_) return found;
    PatternPtr pattern = PreparedPattern(config_, family.c_str(), nullptr);
    if (!pattern) return found;
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config_, pattern.get(), &result), FcPatternDestroy);
    if (match) found.push_back(CandidateOf(match.get()));
    return found;
  }

  std::vector<FontCandidate> Covering(const std::string& language) const override {
    std::vector<FontCandidate> found;
    if (!ready_) return found;
    // Sorting for a sans-serif of the language puts the Gothics first for
    // Japanese.
    const FcChar8* lang = AsFc(language.c_str());
    PatternPtr pattern = PreparedPattern(config_, "sans-serif", language.c_str());
    if (!pattern) return found;
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(
        FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    if (!sorted) return found;
    for (int i = 0; i < sorted->nfont; ++i) {
      FcPattern* font = sorted->fonts[i];
      FcLangSet* langs = nullptr;
      if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
          FcLangSetHasLang(langs, lang) == FcLangEqual) {
        found.push_back(CandidateOf(font));
      }
    }
    return found;
  }

 private:
  FcConfig* config_;
  bool ready_;
};

}  // namespace

const FontCatalog& SystemFontCatalog() {
  static const FontconfigCatalog catalog(nullptr);
  return catalog;
}

const FontCatalog* FastFontCatalog() {
  // Kept for the whole run: a chosen face's character set refers to it.
  static FcConfig* const config = FontsOnlyConfig();
  if (!config) return nullptr;
  static const FontconfigCatalog catalog(config);
  return &catalog;
}

bool NeedsFullFontConfig(const char* const* environment, bool inSandbox) {
  if (inSandbox) return true;
  for (; environment && *environment; ++environment) {
    if (std::strncmp(*environment, "FONTCONFIG_", 11) == 0) return true;
  }
  return false;
}

TFontFile FindSystemGameFont(const TFontDesc& font) {
  const bool full = NeedsFullFontConfig(environ, access("/.flatpak-info", F_OK) == 0);
  if (const FontCatalog* fast = full ? nullptr : FastFontCatalog()) {
    try {
      return FindGameFont(*fast, font);
    } catch (const FontNotFound&) {
      // Fonts in places only the full configuration names.
    }
  }
  return FindGameFont(SystemFontCatalog(), font);
}

}  // namespace platform
