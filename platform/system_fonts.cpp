#include "platform/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include "platform/graphics.h"

namespace platform {

// Interim: asks fontconfig for IPAPGothic directly.
void UseSystemFonts() {
  SetFontResolver([](const std::string&) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("IPAPGothic"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, pat, &r);
    FcPatternDestroy(pat);
    if (!m) throw EGraphicsError("no font");
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(m, FC_FILE, 0, &file);
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    TFontFile f{reinterpret_cast<const char*>(file), index};
    FcPatternDestroy(m);
    return f;
  });
}

}  // namespace platform
