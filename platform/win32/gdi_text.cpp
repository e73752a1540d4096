#include "platform/win32/gdi_text.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace platform::win32 {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (n <= 0) throw EGraphicsError("a text is not valid UTF-8");
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

BYTE CharsetOf(const TFontDesc& font) {
  std::wstring locale;
  try {
    locale = Widen(font.Language);
  } catch (const EGraphicsError&) {
    return DEFAULT_CHARSET;
  }
  DWORD codePage = 0;
  if (locale.empty() ||
      GetLocaleInfoEx(locale.c_str(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                      reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t)) == 0)
    return DEFAULT_CHARSET;
  CHARSETINFO info{};
  // The code page goes in the pointer's place, as TCI_SRCCODEPAGE wants it.
  if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<std::uintptr_t>(codePage)), &info,
                            TCI_SRCCODEPAGE))
    return DEFAULT_CHARSET;
  return static_cast<BYTE>(info.ciCharset);
}

HFONT MakeFont(const std::wstring& family, int pixelHeight, BYTE charset) {
  LOGFONTW lf{};
  lf.lfHeight = -pixelHeight;  // negative: the em height, as a point size gives it
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  // Grey smoothing, whatever the desktop's setting: ClearType's colour
  // fringes would be baked into the frame (and doubled at factor 2), and
  // the other front ends smooth in grey too.
  lf.lfQuality = ANTIALIASED_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  if (family.size() >= LF_FACESIZE) return nullptr;
  std::wmemcpy(lf.lfFaceName, family.c_str(), family.size() + 1);
  return CreateFontIndirectW(&lf);
}

std::wstring CharactersOf(const TFontDesc& font) {
  // GetGlyphIndicesW takes UTF-16 units; beyond the first plane a character
  // is a surrogate pair.
  std::wstring units;
  for (const char32_t c : NeededCharacters(font)) {
    if (c < 0x10000) {
      units += static_cast<wchar_t>(c);
    } else {
      units += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return units;
}

namespace {

// Selects a font into a memory DC for the life of a check.
class TSelectedFont {
 public:
  TSelectedFont(HDC dc, HFONT font) : dc_(dc), font_(font), old_(SelectObject(dc, font)) {}
  ~TSelectedFont() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  TSelectedFont(const TSelectedFont&) = delete;
  TSelectedFont& operator=(const TSelectedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

TFaceCheck CheckFace(HDC dc, const std::wstring& family, int pixelHeight, BYTE charset,
                     const std::wstring& characters) {
  TFaceCheck check;
  check.Asked = family;
  HFONT font = MakeFont(family, pixelHeight, charset);
  if (!font) return check;
  TSelectedFont selected(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  if (GetTextFaceW(dc, LF_FACESIZE, face) <= 0) return check;
  check.Got = face;
  std::vector<WORD> glyphs(characters.size());
  if (GetGlyphIndicesW(dc, characters.c_str(), static_cast<int>(characters.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
    check.Missing = static_cast<int>(characters.size());
    return check;
  }
  for (WORD g : glyphs) check.Missing += g == 0xFFFF;
  // The mapper's face names keep their own case; a name differing only in
  // case is the same family.
  check.Accepted = _wcsicmp(check.Got.c_str(), family.c_str()) == 0 && check.Missing == 0;
  return check;
}

}  // namespace

std::vector<TFaceCheck> CheckFaces(const TFontDesc& font) {
  std::vector<TFaceCheck> checks;
  const TMemoryDC dc;
  if (!dc) return checks;
  const std::wstring characters = CharactersOf(font);
  const BYTE charset = CharsetOf(font);
  std::vector<const char*> families{font.Family};
  families.insert(families.end(), font.NativeFallbacks.begin(), font.NativeFallbacks.end());
  for (const char* family : families) {
    checks.push_back(CheckFace(dc.Get(), Widen(family), font.PixelHeight, charset, characters));
    if (checks.back().Accepted) break;
  }
  return checks;
}

TGdiTextSource::TGdiTextSource(const TFontDesc& font, const std::wstring& face)
    : gameFamily_(font.Family), gamePoints_(font.Points), charset_(CharsetOf(font)) {
  if (!dc_) throw EGraphicsError("cannot make a drawing context for text");
  AddFont({gameFamily_, gamePoints_}, face, font.PixelHeight);
}

TGdiTextSource::~TGdiTextSource() {
  // Nothing of ours may still be selected when the fonts go.
  SelectObject(dc_.Get(), GetStockObject(SYSTEM_FONT));
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT TGdiTextSource::AddFont(const std::pair<std::string, int>& key, const std::wstring& family,
                              int pixelHeight) {
  // The place first: a map that cannot grow then leaves no font behind.
  HFONT& kept = fonts_[key];
  kept = MakeFont(family, pixelHeight, charset_);
  if (!kept) {
    fonts_.erase(key);
    throw EGraphicsError("cannot make the font " + Narrow(family));
  }
  return kept;
}

HFONT TGdiTextSource::FontFor(const TFont& font) {
  const auto key = std::make_pair(font.Name, font.Size);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  return AddFont(key, Widen(font.Name), PointsToPixels(font.Size));
}

void TGdiTextSource::Preload(const TFont& font) { FontFor(font); }

TTextImage TGdiTextSource::Render(const TFont& font, std::string_view utf8, TColor background) {
  HDC dc = dc_.Get();
  SelectObject(dc, FontFor(font));
  const std::wstring text = Widen(utf8);
  const int length = static_cast<int>(text.size());
  TEXTMETRICW metrics{};
  SIZE extent{};
  if (!GetTextMetricsW(dc, &metrics) || !GetTextExtentPoint32W(dc, text.c_str(), length, &extent))
    throw EGraphicsError("cannot measure the text \"" + std::string(utf8) + "\"");

  // TextOut's opaque box: the advance width by the font's line height.
  TTextImage image;
  image.Width = extent.cx;
  image.Height = metrics.tmHeight;
  image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, background);
  if (image.Width == 0 || image.Height == 0) return image;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.Width;
  info.bmiHeader.biHeight = -image.Height;  // top row first, as the canvas has it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    throw EGraphicsError("cannot make a bitmap for a text");
  }
  // 32-bit BI_RGB is blue, green, red, unused in memory: the canvas's
  // 0x00RRGGBB, so the pixels are copied as they are.
  std::memcpy(bits, image.Pixels.data(), image.Pixels.size() * sizeof(TColor));
  HGDIOBJ old = SelectObject(dc, bitmap);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(RedOf(background), GreenOf(background), BlueOf(background)));
  SetTextColor(dc, RGB(RedOf(font.Color), GreenOf(font.Color), BlueOf(font.Color)));
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  const BOOL drawn = TextOutW(dc, 0, 0, text.c_str(), length);
  GdiFlush();
  const auto* from = static_cast<const TColor*>(bits);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = from[i] & 0xFFFFFFu;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  if (!drawn) throw EGraphicsError("cannot draw the text \"" + std::string(utf8) + "\"");
  return image;
}

}  // namespace platform::win32
