// The texts a frame can show and the font they are drawn in: one place for
// the renderer, the font lookup of every front end and the built-in table.
#pragma once

#include <iterator>

#include "platform/text.h"
#include "view/facts.h"

namespace view {

// The font the artwork was laid out with, as Windows names it.
inline constexpr const char* GameFontName = "ＭＳ Ｐゴシック";
inline constexpr int GameFontSize = 26;                                        // points
inline constexpr int GameFontPixels = platform::PointsToPixels(GameFontSize);  // em height

// Proportional Japanese Gothics that may take its place, best first: the
// ones Linux distributions ship, and Windows' own.
inline constexpr const char* GameFontFallbacks[] = {"IPAPGothic", "VL PGothic", "Noto Sans CJK JP"};
inline constexpr const char* WindowsFontFallbacks[] = {"Yu Gothic UI", "Yu Gothic", "Meiryo"};
// The package of the first fallback.
inline constexpr const char* GameFontPackage = "fonts-ipafont-gothic";

// The face the built-in table (text_table.cpp) is rendered from.
inline constexpr const char* TableFontFamily = "IPAPGothic";

// White on black.
inline constexpr const char* TitleText = GameName;
inline constexpr const char* TitleKeyText = "0=ﾀｲﾄﾙ";
inline constexpr const char* CreditText = "(C) 2026 the team";
inline constexpr const char* ClearText = "CLEAR";
// Black on white: the label shown while holding, then the mode labels and
// the turn/mirror labels (Labels, in this order).
inline constexpr const char* ReturnText = "戻す";
inline constexpr const char* Labels[5] = {"移動", "出す", "格納", "回転", "反転"};

inline constexpr const char* WhiteOnBlackTexts[] = {TitleText, TitleKeyText, CreditText, ClearText};
inline constexpr const char* BlackOnWhiteTexts[] = {ReturnText, Labels[0], Labels[1],
                                                    Labels[2],  Labels[3], Labels[4]};
// Every text, for font coverage and the built-in table.
inline constexpr const char* AllTexts[] = {TitleText,  TitleKeyText, CreditText, ClearText,
                                           ReturnText, Labels[0],    Labels[1],  Labels[2],
                                           Labels[3],  Labels[4]};

static_assert(std::size(AllTexts) == std::size(WhiteOnBlackTexts) + std::size(BlackOnWhiteTexts),
              "every text is drawn in one of the two colour pairs");

inline constexpr platform::TFontDesc GameFont{.Family = GameFontName,
                                              .Points = GameFontSize,
                                              .PixelHeight = GameFontPixels,
                                              .LatinFamily = "MS PGothic",
                                              .Fallbacks = GameFontFallbacks,
                                              .NativeFallbacks = WindowsFontFallbacks,
                                              .Package = GameFontPackage,
                                              .Language = "ja",
                                              .LanguageName = "Japanese",
                                              .Texts = AllTexts};

// Every text of AllTexts in the game font, rendered ahead of time
// (text_table.cpp), for front ends that have no such font.
const platform::TTextTable& BuiltInTexts();

}  // namespace view
