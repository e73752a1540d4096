#include "platform/win32/help.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string_view>

#include "platform/win32/device_context.h"
#include "platform/win32/gdi_text.h"
#include "platform/window_rules.h"

namespace platform::win32 {

namespace {

constexpr WORD kIconId = 100, kTextId = 101;
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT;

// A dialog template in memory (DLGTEMPLATE and its DLGITEMTEMPLATEs), with
// every control at 0, 0: the box lays itself out in pixels.
class TTemplate {
 public:
  TTemplate(const std::wstring& title, WORD items) {
    Dword(kBoxStyle);
    Dword(0);
    Word(items);
    for (int i = 0; i < 4; ++i) Word(0);  // x, y, cx, cy
    Word(0);                              // no menu
    Word(0);                              // the dialog class
    Text(title.c_str());
    Word(8);  // DS_SHELLFONT's point size and face, for the OK button
    Text(L"MS Shell Dlg");
  }
  // One control of a predefined class (0x80 button, 0x81 edit, 0x82 static).
  void Item(DWORD style, WORD id, WORD cls, const wchar_t* text) {
    if (words_.size() % 2) Word(0);  // each item starts on a DWORD
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (int i = 0; i < 4; ++i) Word(0);
    Word(id);
    Word(0xFFFF);
    Word(cls);
    Text(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const wchar_t* text) {
    for (; *text; ++text) Word(static_cast<WORD>(*text));
    Word(0);
  }
  std::vector<WORD> words_;
};

// What the box is to show, worked out before it opens: whether it needs a
// scroll bar decides the text control's style.
struct THelpBox {
  HWND owner = nullptr;
  UINT dpi = 96;
  RECT area{};  // the work area of the owner's monitor
  HFONT font = nullptr;
  std::wstring text;  // ColumnsAsTabs
  int lineHeight = 1, visibleLines = 1;
  int column = 0;     // pixels from a line's start to its second column
  int textWidth = 0;  // of the longest line, with room for rounding
  bool scroll = false;
};

std::vector<std::wstring_view> Lines(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(L'\n', start);
    std::wstring_view line = text.substr(start, end == text.npos ? text.npos : end - start);
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == text.npos) break;
    start = end + 1;
  }
  return lines;
}

int Scaled(int pixelsAt96, UINT dpi) { return MulDiv(pixelsAt96, static_cast<int>(dpi), 96); }

// Sizes measured in the text's font before the box opens: the line
// height, where the second column must start, and whether every line fits
// the work area (wider lines would wrap, so they scroll too).
void Measure(THelpBox& box) {
  const TWindowDC screen(nullptr);
  if (!screen) return;
  HDC dc = screen.Get();
  HGDIOBJ old = SelectObject(dc, box.font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  box.lineHeight = std::max<int>(1, metrics.tmHeight);
  const std::vector<std::wstring_view> lines = Lines(box.text);
  int widest = 0;
  for (const std::wstring_view line : lines) {
    const std::size_t tab = line.find(L'\t');
    if (tab == 0 || tab == line.npos) continue;
    SIZE size{};
    GetTextExtentPoint32W(dc, line.data(), static_cast<int>(tab), &size);
    widest = std::max<int>(widest, size.cx);
  }
  box.column = widest + 2 * metrics.tmAveCharWidth;
  int longest = 0;
  for (const std::wstring_view line : lines) {
    const DWORD extent =
        GetTabbedTextExtentW(dc, line.data(), static_cast<int>(line.size()), 1, &box.column);
    longest = std::max<int>(longest, LOWORD(extent));
  }
  SelectObject(dc, old);
  // The text control rounds the tab stop to its own units.
  box.textWidth = longest + 2 * metrics.tmAveCharWidth;

  // The frame, the margins, the icon and the button around the text.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, kBoxStyle & 0xFFFF0000u, FALSE, WS_EX_DLGMODALFRAME);
  const int margin = Scaled(11, box.dpi), icon = GetSystemMetrics(SM_CXICON);
  const int aroundX = (frame.right - frame.left) + 3 * margin + icon;
  const int aroundY = (frame.bottom - frame.top) + 3 * margin + Scaled(23, box.dpi);
  const int roomY = box.area.bottom - box.area.top - aroundY;
  const int lineCount = static_cast<int>(lines.size());
  box.visibleLines = std::clamp(roomY / box.lineHeight, 1, lineCount);
  box.scroll =
      box.visibleLines < lineCount || box.textWidth + aroundX > box.area.right - box.area.left;
}

// The text control's tab stop: EM_SETTABSTOPS takes dialog template units,
// whose size in pixels comes from a font the documentation leaves open; so
// one known stop is put in and measured, and the stop scaled from it.
void SetColumn(HWND text, int column) {
  UINT probe = 100;
  SendMessageW(text, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&probe));
  SetWindowTextW(text, L"\tx");
  const auto at = [text](WPARAM index) {
    return static_cast<int>(
        static_cast<short>(LOWORD(SendMessageW(text, EM_POSFROMCHAR, index, 0))));
  };
  const int pixels = at(1) - at(0);
  if (pixels <= 0) return;
  UINT units = static_cast<UINT>((column * 100 + pixels - 1) / pixels);
  SendMessageW(text, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&units));
}

void LayOut(HWND dialog, const THelpBox& box) {
  HWND icon = GetDlgItem(dialog, kIconId), text = GetDlgItem(dialog, kTextId),
       ok = GetDlgItem(dialog, IDOK);
  const int margin = Scaled(11, box.dpi), iconSide = GetSystemMetrics(SM_CXICON);
  SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_INFORMATION)), 0);
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
  SendMessageW(text, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  const int areaWidth = box.area.right - box.area.left;
  const int areaHeight = box.area.bottom - box.area.top;
  // Wide for the measuring, so that nothing wraps.
  SetWindowPos(text, nullptr, 0, 0, areaWidth, 3 * box.lineHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  SetColumn(text, box.column);

  RECT buttonSize{0, 0, 50, 14};  // a push button's size in dialog units
  MapDialogRect(dialog, &buttonSize);
  RECT outer{}, inner{};
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &inner);
  const int frameX = (outer.right - outer.left) - inner.right;
  const int frameY = (outer.bottom - outer.top) - inner.bottom;
  const int textLeft = 2 * margin + iconSide;
  int textWidth = box.textWidth;
  if (box.scroll) textWidth += GetSystemMetrics(SM_CXVSCROLL);
  textWidth = std::min(textWidth, areaWidth - frameX - textLeft - margin);
  const int textHeight = box.visibleLines * box.lineHeight;
  const int buttonTop = margin + std::max(textHeight, iconSide) + margin;
  const int width = textLeft + textWidth + margin;
  const int height = buttonTop + buttonSize.bottom + margin;

  SetWindowPos(icon, nullptr, margin, margin, iconSide, iconSide, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(text, nullptr, textLeft, margin, textWidth, textHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(ok, nullptr, width - margin - buttonSize.right, buttonTop, buttonSize.right,
               buttonSize.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowTextW(text, box.text.c_str());

  // Centred over the game's window, then moved as little as it takes onto
  // the work area.
  const int outerWidth = width + frameX, outerHeight = std::min(height + frameY, areaHeight);
  RECT over = box.area;
  if (box.owner) GetWindowRect(box.owner, &over);
  const TPoint at = PlaceWindow((over.left + over.right - outerWidth) / 2,
                                (over.top + over.bottom - outerHeight) / 2, outerWidth, outerHeight,
                                box.area.left, box.area.top, areaWidth, areaHeight);
  SetWindowPos(dialog, nullptr, at.X, at.Y, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK HelpProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      LayOut(dialog, *reinterpret_cast<const THelpBox*>(lParam));
      // OK has the focus, as in a message box; Tab reaches the text.
      SetFocus(GetDlgItem(dialog, IDOK));
      return FALSE;
    case WM_COMMAND:
      // OK and Enter; Escape and the close box come as IDCANCEL.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

THelpFonts HelpFontsFor(const TFontDesc& font) {
  THelpFonts fonts{{}, CharsetOf(font)};
  auto keep = [&fonts](const char* family) {
    try {
      fonts.Families.push_back(Widen(family));
    } catch (const EGraphicsError&) {
      // A name that is not UTF-8 names no font.
    }
  };
  keep(font.Family);
  for (const char* family : font.NativeFallbacks) keep(family);
  for (const char* family : font.Fallbacks) keep(family);
  return fonts;
}

THelpFont ChooseHelpFont(const std::wstring& text, const THelpFonts& fonts, UINT dpi) {
  LOGFONTW base{};
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  const TWindowDC screen(nullptr);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    // Given at the system's density.
    const int systemDpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
    base = metrics.lfMessageFont;
    base.lfHeight = MulDiv(base.lfHeight, static_cast<int>(dpi), systemDpi > 0 ? systemDpi : 96);
  } else {
    base.lfHeight = -Scaled(12, dpi);
    base.lfWeight = FW_NORMAL;
    std::wcscpy(base.lfFaceName, L"MS Shell Dlg");
  }
  std::vector<LOGFONTW> tries{base};
  for (const std::wstring& family : fonts.Families) {
    if (family.empty() || family.size() >= LF_FACESIZE) continue;
    LOGFONTW lf = base;
    std::wmemcpy(lf.lfFaceName, family.c_str(), family.size() + 1);
    lf.lfCharSet = fonts.Charset;
    tries.push_back(lf);
  }
  std::wstring characters;
  for (const wchar_t c : text)
    if (c > L' ' && characters.find(c) == characters.npos) characters += c;
  std::vector<WORD> glyphs(characters.size());

  const TMemoryDC dc(screen.Get());
  THelpFont best{nullptr, INT_MAX};
  for (const LOGFONTW& lf : tries) {
    HFONT font = CreateFontIndirectW(&lf);
    if (!font) continue;
    int missing = static_cast<int>(characters.size());
    if (dc) {
      HGDIOBJ old = SelectObject(dc.Get(), font);
      if (GetGlyphIndicesW(dc.Get(), characters.c_str(), static_cast<int>(characters.size()),
                           glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR)
        missing = static_cast<int>(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}));
      SelectObject(dc.Get(), old);
    }
    if (missing < best.Missing) {
      if (best.Font) DeleteObject(best.Font);
      best = THelpFont{font, missing};
    } else {
      DeleteObject(font);
    }
    if (best.Missing == 0) break;
  }
  return best;
}

std::wstring ColumnsAsTabs(const std::wstring& text) {
  std::vector<std::wstring_view> lines = Lines(text);
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  std::wstring out;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (n) out += L"\r\n";
    const std::wstring_view line = lines[n];
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] != L' ') {
        out += line[i++];
        continue;
      }
      std::size_t end = i;
      while (end < line.size() && line[end] == L' ') ++end;
      if (end == line.size()) break;
      out += i == 0 || end - i >= 2 ? L"\t" : L" ";
      i = end;
    }
  }
  return out;
}

void ShowHelpBox(HWND owner, const std::wstring& title, const std::wstring& text,
                 const THelpFonts& fonts, UINT dpi) {
  THelpBox box;
  box.owner = owner;
  box.dpi = dpi ? dpi : 96;
  box.text = ColumnsAsTabs(text);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    box.area = monitor.rcWork;
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &box.area, 0);
  }
  box.font = ChooseHelpFont(text, fonts, box.dpi).Font;
  INT_PTR shown = -1;
  if (box.font) {
    Measure(box);
    TTemplate dialog(title, 3);
    dialog.Item(SS_ICON, kIconId, 0x82, L"");
    dialog.Item(ES_MULTILINE | ES_READONLY | WS_TABSTOP | (box.scroll ? WS_VSCROLL : 0), kTextId,
                0x81, L"");
    dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 0x80, L"OK");
    shown = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, HelpProc,
                                    reinterpret_cast<LPARAM>(&box));
    DeleteObject(box.font);
  }
  if (shown == -1 || shown == 0)
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace platform::win32
