// Choosing the game's font: which face wins, which are passed over, and the
// message when none will do.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdl/font_lookup.h"
#include "view/texts.h"

namespace {

// Tests the choice of the game's font, mostly by giving FindGameFont a FakeFontCatalog filled with
// faces built by Face, so that family order, rejection and failure don't depend on the machine's
// fonts. The message, its install advice, the needed characters and the fast or full configuration
// are checked by direct calls. The SystemFontTest cases use the real fontconfig, and two of them
// need a usable Japanese font installed.
constexpr const char* GameFontFamily = view::GameFontName;
const auto& FallbackFamilies = view::GameFontFallbacks;

using platform::FindGameFont;
using platform::FontCandidate;
using platform::FontCatalog;
using platform::FontNotFound;
using platform::TFontFile;

using Charset = std::set<char32_t>;

// Space to tilde, 95 characters. Without kana or kanji, a face with this set can't cover the
// game's texts.
Charset Ascii() {
  Charset set;
  for (char32_t c = U' '; c <= U'~'; ++c) set.insert(c);
  return set;
}

// What a Japanese font holds: the game's characters and more besides.
Charset Japanese() {
  // Starting from the needed characters keeps the fakes usable when the game's texts change, so a
  // test that removes some characters knows exactly why the face fails.
  const std::u32string game = platform::NeededCharacters(view::GameFont);
  Charset set(game.begin(), game.end());
  for (char32_t c : std::u32string_view(U"漢字かなカナ")) set.insert(c);
  return set;
}

// The set is taken by value, so the caller's own set keeps its characters.
Charset Without(Charset set, std::u32string_view missing) {
  for (char32_t c : missing) set.erase(c);
  return set;
}

FontCandidate Face(std::vector<std::string> families, std::string file, const Charset& charset,
                   int index = 0) {
  FontCandidate face;
  face.families = std::move(families);
  face.file = std::move(file);
  face.index = index;
  // The lambda below holds a share of this copy. It stays valid after the caller's temporary
  // charset is gone, and copies of the face share one set.
  auto shared = std::make_shared<const Charset>(charset);
  // The scalable and proportional flags are left at their defaults; tests clear them on single
  // faces afterwards.
  face.hasChar = [shared](char32_t c) { return shared->count(c) > 0; };
  return face;
}

FontCandidate Latin() { return Face({"DejaVu Sans"}, "/fake/dejavu-sans.ttf", Ascii()); }

// Answers like fontconfig: every family request gets an answer, a Latin
// face unless that family was installed.
class FakeFontCatalog : public FontCatalog {
 public:
  std::map<std::string, std::vector<FontCandidate>> installed;
  std::vector<FontCandidate> japanese;

  std::vector<FontCandidate> Match(const std::string& family) const override {
    // Uses find because operator[] can't be used on the map of a const object, and it would add an
    // empty entry instead of giving the Latin answer.
    const auto it = installed.find(family);
    return it != installed.end() ? it->second : std::vector<FontCandidate>{Latin()};
  }
  std::vector<FontCandidate> Covering(const std::string& language) const override {
    // Faces come back only for "ja", so a lookup that asked for another language would end without
    // a font.
    return language == "ja" ? japanese : std::vector<FontCandidate>{};
  }
};

// The Japanese name is listed second and the index is 1, so a choice that reported the face's
// first name or dropped the index would fail the test.
FontCandidate MsPGothic() {
  // The Windows collection holds MS Gothic, MS PGothic and MS UI Gothic.
  return Face({"MS PGothic", GameFontFamily}, "/fake/msgothic.ttc", Japanese(), 1);
}

FontCandidate IpaPGothic() {
  return Face({"IPAPGothic", "IPA Pゴシック"}, "/fake/ipa-pgothic.ttf", Japanese());
}

void ExpectChoice(const TFontFile& choice, const std::string& family, const std::string& file,
                  int index) {
  EXPECT_EQ(choice.Family, family);
  EXPECT_EQ(choice.Path, file);
  EXPECT_EQ(choice.Index, index);
}

TEST(FindGameFontTest, PrefersTheWindowsFamilyWithItsCollectionIndex) {
  FakeFontCatalog source;
  // All three sources can draw the texts here, so only the order of the steps makes this face win.
  source.installed[GameFontFamily] = {MsPGothic()};
  source.installed["IPAPGothic"] = {IpaPGothic()};
  source.japanese = {IpaPGothic()};
  ExpectChoice(FindGameFont(source, view::GameFont), GameFontFamily, "/fake/msgothic.ttc", 1);
}

TEST(FindGameFontTest, TakesEachFallbackInOrder) {
  const std::vector<std::string> fallbacks(std::begin(FallbackFamilies),
                                           std::end(FallbackFamilies));
  // The game's first-choice family is not installed in any round, so the search must go on to the
  // fallbacks.
  for (std::size_t chosen = 0; chosen < fallbacks.size(); ++chosen) {
    // The families before `chosen` are missing (the request gets a Latin
    // best match); `chosen` and every one after it are installed.
    FakeFontCatalog source;
    for (std::size_t i = chosen; i < fallbacks.size(); ++i) {
      // Path and index both come from i, so each family can be told apart: fallback 1 sits in
      // fallback1.ttc with index 3.
      source.installed[fallbacks[i]] = {Face({fallbacks[i]},
                                             "/fake/fallback" + std::to_string(i) + ".ttc",
                                             Japanese(), static_cast<int>(i) + 2)};
    }
    // A usable face for the last step is offered too; it must lose as long as a named family is
    // there.
    source.japanese = {Face({"Some Japanese"}, "/fake/some-japanese.ttf", Japanese())};
    SCOPED_TRACE(fallbacks[chosen]);
    ExpectChoice(FindGameFont(source, view::GameFont), fallbacks[chosen],
                 "/fake/fallback" + std::to_string(chosen) + ".ttc", static_cast<int>(chosen) + 2);
  }
}

// fontconfig answers a family it does not have with its best substitute;
// our order decides, not its substitution, even when the substitute could
// draw the texts.
TEST(FindGameFontTest, AFamilyStepTakesOnlyThatFamily) {
  FakeFontCatalog source;
  source.installed[GameFontFamily] = {
      Face({"Droid Sans Fallback"}, "/fake/droid-fallback.ttf", Japanese())};
  // The right face comes second in the answer, so the lookup has to search past the first
  // candidate.
  source.installed["IPAPGothic"] = {Latin(), IpaPGothic()};
  EXPECT_EQ(FindGameFont(source, view::GameFont).Family, "IPAPGothic");
}

TEST(FindGameFontTest, FamilyNamesIgnoreCaseAndSpaces) {
  FakeFontCatalog source;
  // The request "VL PGothic" equals "vlpgothic" once case and spaces are dropped, while "VL
  // Gothic" is a different family and must not match.
  source.installed["VL PGothic"] = {Face({"VL Gothic", "vlpgothic"}, "/fake/vl.ttf", Japanese())};
  // Named as the face names itself.
  ExpectChoice(FindGameFont(source, view::GameFont), "vlpgothic", "/fake/vl.ttf", 0);
}

// Faces of the right family that still cannot draw the game's texts.
TEST(FindGameFontTest, PassesOverFacesThatCannotDrawTheTexts) {
  struct Broken {
    const char* what;
    FontCandidate face;
  };
  // Each face misses a single requirement, so a row that fails points at one check.
  std::vector<Broken> broken = {
      {"no half-width katakana", Face({GameFontFamily}, "/fake/a.ttf", Without(Japanese(), U"ﾀ"))},
      {"no kanji", Face({GameFontFamily}, "/fake/b.ttf", Without(Japanese(), U"移動格納回転反戻"))},
      {"no hiragana su", Face({GameFontFamily}, "/fake/c.ttf", Without(Japanese(), U"す"))},
      {"no Latin capitals", Face({GameFontFamily}, "/fake/d.ttf", Without(Japanese(), U"CLEAR"))},
      {"no tilde", Face({GameFontFamily}, "/fake/e.ttf", Without(Japanese(), U"~"))},
      {"no character set", Face({GameFontFamily}, "/fake/f.ttf", Japanese())},
      {"bitmap only", Face({GameFontFamily}, "/fake/g.pcf", Japanese())},
      {"no file", Face({GameFontFamily}, "", Japanese())},
  };
  // These indexes follow the order of the table: 5 is the face without a character set, 6 the
  // bitmap one. A row inserted above them has to move them too. A null hasChar must lead to
  // rejection, not to a call.
  broken[5].face.hasChar = nullptr;
  broken[6].face.scalable = false;
  for (const Broken& b : broken) {
    FakeFontCatalog source;
    source.installed[GameFontFamily] = {b.face};
    // A sound second choice turns rejection into a visible result: had the broken face been
    // accepted, the family would be GameFontFamily.
    source.installed["IPAPGothic"] = {IpaPGothic()};
    EXPECT_EQ(FindGameFont(source, view::GameFont).Family, "IPAPGothic") << b.what;
  }
}

TEST(FindGameFontTest, EndsWithAnyFaceCoveringJapanese) {
  FakeFontCatalog source;  // every family request gets the Latin face
  source.japanese = {
      Face({"Kana Only"}, "/fake/kana-only.ttf", Without(Japanese(), U"移動格納回転反戻")),
      Face({"Fixed JP"}, "/fake/fixed-jp.ttc", Japanese(), 1),
      Face({"Bitmap JP"}, "/fake/bitmap-jp.pcf", Japanese()),
      Face({"Droid Sans Fallback", "Droid"}, "/fake/droid.ttf", Japanese()),
  };
  // Fixed JP is complete but fixed-width, and Bitmap JP is complete but not scalable.
  source.japanese[1].proportional = false;
  source.japanese[2].scalable = false;
  // The winner is last in the list: the first face lacks kanji, the second waits for want of a
  // proportional one, and the third can't be scaled. The family reported is the face's first name.
  ExpectChoice(FindGameFont(source, view::GameFont), "Droid Sans Fallback", "/fake/droid.ttf", 0);

  // With no proportional face left, a fixed-width one beats failing.
  source.japanese.pop_back();
  // The bitmap face is still refused, so the preference for proportional faces gives way but the
  // need for a scalable one doesn't.
  ExpectChoice(FindGameFont(source, view::GameFont), "Fixed JP", "/fake/fixed-jp.ttc", 1);
}

TEST(FindGameFontTest, NothingUsableFailsNamingThePackage) {
  FakeFontCatalog source;
  // One missing character is enough to refuse a face, in the family step here and in the Japanese
  // step below.
  source.installed["IPAPGothic"] = {
      Face({"IPAPGothic"}, "/fake/ipa-pgothic.ttf", Without(Japanese(), U"ﾙ"))};
  source.japanese = {Face({"Kana Only"}, "/fake/kana-only.ttf", Without(Japanese(), U"動"))};
  try {
    FindGameFont(source, view::GameFont);
    // Reached only when a font was returned. FAIL records the failure and leaves the test, so the
    // handler below sees nothing but the lookup's own exception.
    FAIL() << "a font was chosen";
  } catch (const FontNotFound& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("fonts-ipafont-gothic"), std::string::npos) << message;
    EXPECT_NE(message.find("Japanese"), std::string::npos) << message;
  }
}

bool IsPlainAscii(const std::string& text) {
  for (const char c : text) {
    // Holds whether char is signed or not: a byte of a UTF-8 sequence is either negative, and so
    // below the space, or above the tilde. Newlines and tabs are refused as well.
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// The box that shows the message has no Japanese font: that is why it shows.
TEST(FontMessageTest, NamesEveryFamilyInPlainAscii) {
  const std::string message = platform::FontNotFoundMessage(view::GameFont, {});
  EXPECT_TRUE(IsPlainAscii(message)) << message;
  // The families appear in the order they are tried, the first by its Latin name because its own
  // name is not ASCII.
  EXPECT_NE(message.find("looked for MS PGothic, IPAPGothic, VL PGothic"), std::string::npos)
      << message;
  EXPECT_NE(message.find("Noto Sans CJK JP and any font covering Japanese"), std::string::npos)
      << message;
}

TEST(FontMessageTest, LatinFamilyNames) {
  // An empty result means no Latin form can be given, which covers malformed UTF-8 too. Full-width
  // letters, digits and spaces turn into their ASCII counterparts.
  const struct {
    std::string_view family, latin;
  } cases[] = {
      // Japanese beyond the full-width Latin letters: the font description
      // gives the family's Latin name (the message test checks it is used).
      {GameFontFamily, ""},
      {"IPAPGothic", "IPAPGothic"},
      {"Noto Sans CJK JP", "Noto Sans CJK JP"},
      {"\xEF\xBC\xA6\xEF\xBD\x8F\xEF\xBD\x8F\xE3\x80\x80\xEF\xBC\x91", "Foo 1"},  // full width
      {"\xE6\xB8\xB8\xE6\x98\x8E\xE6\x9C\x9D", ""},  // no Latin form known
      {"\xFF", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::LatinFamilyName(c.family), c.latin) << c.family;
  }
}

// sudo only where it is there and needed; apt-get only where it exists.
TEST(FontMessageTest, InstallAdviceFitsTheUser) {
  const std::string install = "apt-get install fonts-ipafont-gothic";
  // The rows give root, hasSudo and hasAptGet in that order. Without apt-get the other two don't
  // matter; with it, root gets the bare command, then sudo is used if present, and otherwise the
  // administrator is named.
  const struct {
    platform::TInstallContext how;
    std::string ending;
  } cases[] = {
      {{true, true, true}, ": " + install},
      {{true, false, true}, ": " + install},
      {{false, true, true}, ": sudo " + install},
      {{false, false, true}, ": ask the administrator to run " + install},
      {{false, true, false}, "on Debian and Ubuntu it is the package fonts-ipafont-gothic."},
      {{true, false, false}, "on Debian and Ubuntu it is the package fonts-ipafont-gothic."},
  };
  for (const auto& c : cases) {
    const std::string message = platform::FontNotFoundMessage(view::GameFont, c.how);
    SCOPED_TRACE(message);
    // Guards the subtraction below, which would wrap around for a message shorter than the ending
    // and make substr throw.
    ASSERT_GE(message.size(), c.ending.size());
    EXPECT_EQ(message.substr(message.size() - c.ending.size()), c.ending);
    // Searches the whole message, so sudo can't turn up outside the ending either.
    EXPECT_EQ(message.find("sudo") != std::string::npos,
              c.how.hasAptGet && !c.how.root && c.how.hasSudo);
    EXPECT_TRUE(IsPlainAscii(message));
  }
}

TEST(FontConfigChoiceTest, FullConfigurationWhereTheUserOrASandboxHasASay) {
  using Env = std::vector<const char*>;
  // Variables starting with FONTCONFIG_ ask for the full configuration. Neither that text in the
  // middle of a name nor a plain FONTCONFIG counts, and a sandbox asks for it whatever the
  // environment holds.
  const struct {
    Env environment;
    bool sandbox, full;
  } cases[] = {
      {{}, false, false},
      {{"HOME=/home/player", "LANG=ja_JP.UTF-8"}, false, false},
      {{"HOME=/home/player", "FONTCONFIG_FILE=/etc/other.conf"}, false, true},
      {{"FONTCONFIG_PATH=/opt/fonts"}, false, true},
      {{"FONTCONFIG_SYSROOT=/sysroot"}, false, true},
      {{"FONTCONFIG_USE_MMAP=0"}, false, true},
      {{"MY_FONTCONFIG_FILE=x", "FONTCONFIG=x"}, false, false},
      {{}, true, true},
      {{"HOME=/home/player"}, true, true},
  };
  for (const auto& c : cases) {
    // The terminating null goes into a copy, so that back() in the failure text still names a real
    // variable.
    Env environment = c.environment;
    environment.push_back(nullptr);
    EXPECT_EQ(platform::NeedsFullFontConfig(environment.data(), c.sandbox), c.full)
        << (c.environment.empty() ? "(empty)" : c.environment.back()) << " sandbox " << c.sandbox;
  }
  // A null environment counts as an empty one.
  EXPECT_FALSE(platform::NeedsFullFontConfig(nullptr, false));
}

TEST(FindGameFontTest, NeededCharactersHoldEveryText) {
  const std::u32string all = platform::NeededCharacters(view::GameFont);
  // The last text samples ASCII at the ends of its ranges, from space to tilde.
  for (const std::u32string_view text : {U"移動", U"出す", U"格納", U"回転", U"反転", U"戻す",
                                         U"0=ﾀｲﾄﾙ", U"CLEAR", U"Tilvornade", U" !09AZaz~"}) {
    for (char32_t c : text) {
      EXPECT_NE(all.find(c), std::u32string_view::npos) << "U+" << std::hex << unsigned(c);
    }
  }
}

TEST(FindGameFontTest, NeededCharactersDecodeUtf8AndMarkWhatIsMalformed) {
  // The result is sorted by code point and free of duplicates: the last two texts are both
  // malformed, yet U+FFFD is expected once, between the euro sign and the emoji.
  const char* const texts[] = {"a\xC3\xA9", "\xE2\x82\xAC\xF0\x9F\x98\x80", "\xFF", "\xE2\x82"};
  platform::TFontDesc desc;
  desc.Texts = texts;
  // With ASCII included, the expected string would have to hold far more than the "a" from the
  // texts.
  desc.AsciiToo = false;
  EXPECT_EQ(platform::NeededCharacters(desc),
            (std::u32string{U'a', U'\u00E9', U'\u20AC', U'\uFFFD', U'\U0001F600'}));
}

// The fast start must not change the choice on a stock system.
TEST(SystemFontTest, FastAndFullConfigurationPickTheSameFace) {
  const FontCatalog* fast = platform::FastFontCatalog();
  // Stops the test before a null catalog is dereferenced.
  ASSERT_NE(fast, nullptr);
  const TFontFile quick = FindGameFont(*fast, view::GameFont);
  const TFontFile full = FindGameFont(platform::SystemFontCatalog(), view::GameFont);
  EXPECT_EQ(quick.Path, full.Path);
  // A collection holds several faces in one file, so equal paths alone don't prove the same face.
  EXPECT_EQ(quick.Index, full.Index);
  EXPECT_EQ(quick.Family, full.Family);
}

// A FONTCONFIG_FILE with no fonts in it leaves none to find. Run in a fresh
// process: fontconfig reads the variable once.
TEST(SystemFontTest, AnEmptyFontconfigFileLeavesNoFont) {
  // In this style the child starts the test binary anew and runs this test up to the death
  // statement, so it also writes the file below itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path conf =
      std::filesystem::path(testing::TempDir()) / "tv-empty-fonts.conf";
  {
    // The block closes the stream, so the configuration is complete on disk before the lookup
    // reads it.
    std::ofstream out(conf);
    out << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  }
  // The exit code carries the outcome: 3 for the expected exception, 0 for a font that was found
  // after all. The pattern is matched against what the child wrote to stderr.
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        try {
          const TFontFile choice = platform::FindSystemGameFont(view::GameFont);
          std::fprintf(stderr, "chose %s\n", choice.Path.c_str());
          std::_Exit(0);
        } catch (const FontNotFound& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::_Exit(3);
        }
      },
      testing::ExitedWithCode(3), "No installed font can draw");
  std::filesystem::remove(conf);
}

// This machine's own fontconfig must find a face that really holds every
// character; the face is read again straight from its file to make sure.
TEST(SystemFontTest, FindsAFaceThatHoldsTheTexts) {
  const TFontFile choice = platform::FindSystemGameFont(view::GameFont);
  ASSERT_TRUE(std::filesystem::exists(choice.Path)) << choice.Path;

  int faces = 0;
  // Reads the font file itself through FreeType instead of fontconfig's cached description. The
  // returned pattern belongs to the test, and faces receives the number of faces in the file.
  FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(choice.Path.c_str()),
                                    static_cast<unsigned>(choice.Index), nullptr, &faces);
  ASSERT_NE(face, nullptr) << choice.Path << " face " << choice.Index;
  EXPECT_LT(choice.Index, faces);
  FcCharSet* charset = nullptr;
  // The set belongs to the pattern, so it is not freed here and must not be used once the pattern
  // is destroyed.
  ASSERT_EQ(FcPatternGetCharSet(face, FC_CHARSET, 0, &charset), FcResultMatch);
  for (char32_t c : platform::NeededCharacters(view::GameFont)) {
    EXPECT_TRUE(FcCharSetHasChar(charset, c))
        << choice.Family << " lacks U+" << std::hex << unsigned(c);
  }
  std::set<std::string> families;
  FcChar8* name = nullptr;
  // A face can carry several family names, often one per language; the loop ends at the first
  // index without one. Each is copied, since the strings live in the pattern.
  for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    families.insert(reinterpret_cast<const char*>(name));
  }
  EXPECT_EQ(families.count(choice.Family), 1u) << choice.Family;
  FcPatternDestroy(face);
}

}  // namespace
