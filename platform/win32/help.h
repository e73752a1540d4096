// The box F1 opens: a small dialog of our own rather than MessageBoxW, whose
// font may lack the text's Japanese (Wine's Tahoma has none and draws
// boxes) and whose proportional text breaks up the text's columns.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace platform::win32 {

// Families that may cover the text where the system's message font does
// not (the game's own, for its Japanese labels), with their character set.
struct THelpFonts {
  std::vector<std::wstring> Families;
  BYTE Charset = DEFAULT_CHARSET;
};

// Those of the game's font: its family and every fallback, best first.
THelpFonts HelpFontsFor(const TFontDesc& font);

// The font the box draws `text` in at `dpi`: the message font where it has
// every character, else the first of `fonts` that has, else the one that
// misses fewest (`Missing` of them); the caller deletes it.
struct THelpFont {
  HFONT Font = nullptr;
  int Missing = 0;
};
THelpFont ChooseHelpFont(const std::wstring& text, const THelpFonts& fonts, UINT dpi);

// Shows `text` (plain lines, its columns set with runs of spaces) under
// `title`, with the information icon, owned by `owner` (disabled meanwhile,
// may be null), at `dpi`, until the player closes it: OK, Enter, Escape or
// the close box. The text is drawn in ChooseHelpFont's font. Where no
// dialog can be made, a message box shows the text instead.
void ShowHelpBox(HWND owner, const std::wstring& title, const std::wstring& text,
                 const THelpFonts& fonts, UINT dpi);

// The text as the box holds it: lines end in CR LF (the last in nothing),
// and the spaces that line up a column (a line's leading run, an inner run
// of two or more) become one tab; trailing spaces go.
std::wstring ColumnsAsTabs(const std::wstring& text);

}  // namespace platform::win32
