/*
 * Turns a help text into columns, picks a font for each character, draws the result once into an
 * off-screen picture and runs a modal event loop that shows it. RunHelpBox drives the rest:
 * SplitHelpColumns makes the lines, a probe maps characters the game's font lacks to other faces,
 * and ChooseHelpPixels has TBox measure at falling sizes until the box fits the screen. TBox must
 * measure before it draws, since measuring opens the fonts that drawing uses. The window comes
 * last, so a failure in the earlier steps leaves nothing on the screen.
 */
#include "platform/sdl/help_box.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/frontend.h"
#include "platform/sdl/window_helpers.h"

namespace platform {

namespace {

// Also drops '\r', so text with CRLF line ends splits like text with plain '\n'.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The next code point of `s` from `at`, which it moves past; U+FFFD for a
// byte that starts no valid sequence (that byte alone is skipped).
char32_t NextCodePoint(std::string_view s, std::size_t& at) {
  // `at` must be below s.size(), as the first byte is read unchecked. The cast to unsigned char
  // keeps bytes from 0x80 up from turning negative where char is signed.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char first = byte(at);
  int length = 0;
  char32_t c = 0;
  if (first < 0x80) {
    ++at;
    return first;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2, c = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, c = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, c = first & 0x07;
  }
  // Length 0 means a stray continuation byte or a lead byte above 0xF7. The second test catches a
  // sequence cut off by the end of the text, before the loop below would read past it.
  if (length == 0 || at + length > s.size()) {
    ++at;
    return 0xFFFD;
  }
  // Each continuation byte adds six bits: E3 81 82 starts with c = 3, becomes 0xC1 and then
  // 0x3042.
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are no characters.
  static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  // Least is indexed by the sequence's length. C0 80 decodes to 0, below the 0x80 that two bytes
  // must reach, so it gives U+FFFD; the 80 left behind then gives a second one on the next call.
  if (c < Least[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    ++at;
    return 0xFFFD;
  }
  at += length;
  return c;
}

// The inverse of NextCodePoint: 0x3042 becomes E3 81 82 again. It checks no range and relies on
// getting what NextCodePoint returns, which is a valid character or U+FFFD.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Cuts at each '\n' and sorts every line by its start and its first double space. A final '\n'
// adds no empty line: "a\n" gives one line, "a\n\n" two.
std::vector<THelpLine> SplitHelpColumns(std::string_view text) {
  std::vector<THelpLine> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = TrimRight(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // A line of blanks is already trimmed to nothing here, so front() below has a character to
    // read. Spans keeps an empty line from counting as a sign of columns in TBox::Measure.
    if (line.empty()) {
      lines.push_back(THelpLine{"", "", true});
    } else if (line.front() == ' ' || line.front() == '\t') {
      lines.push_back(THelpLine{"", std::string(TrimLeft(line)), false});
    } else if (const std::size_t gap = line.find("  "); gap != std::string_view::npos) {
      // "F1  Show help" has its gap at 2, giving Key "F1" and Text "Show help"; single spaces stay
      // within a column. Text cannot come out empty, because the line's trailing blanks are gone.
      lines.push_back(THelpLine{std::string(line.substr(0, gap)),
                                std::string(TrimLeft(line.substr(gap))), false});
    } else {
      lines.push_back(THelpLine{"", std::string(line), true});
    }
  }
  return lines;
}

// Asks fontFor once for each character and opens a new run only when the answer differs from the
// last run's font. Empty text gives no runs, so nothing is measured or drawn for it.
std::vector<THelpRun> SplitFontRuns(std::string_view utf8,
                                    const std::function<int(char32_t)>& fontFor) {
  std::vector<THelpRun> runs;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, at);
    const int font = fontFor(c);
    if (runs.empty() || runs.back().Font != font) runs.push_back(THelpRun{font, ""});
    AppendUtf8(runs.back().Utf8, c);
  }
  return runs;
}

// The sizes are of the client area, while PlaceWindow is given the outer frame, so the borders are
// added before the call and taken off its answer. A 300x200 box over a 640x480 game window at
// (100, 100) is centred at (270, 240).
TPoint PlaceHelpBox(const SDL_Rect& game, int width, int height, int factor, const SDL_Rect& area) {
  if (factor < 1) factor = 1;
  const TPoint centred{game.x + (game.w - width) / 2, game.y + (game.h - height) / 2};
  // An empty area means the screen's bounds are unknown, so there is nothing to keep the box
  // within.
  if (area.w <= 0 || area.h <= 0) return centred;
  // The title bar above, an even border on the other three sides.
  const int side = DecorationWidth / 2 * factor;
  // The bottom border is taken out of the total height, leaving the title bar's share. With a
  // DecorationWidth of 10 and a DecorationHeight of 40, say, factor 2 gives a side of 10 and a top
  // of 70.
  const int top = (DecorationHeight - DecorationWidth / 2) * factor;
  const TPoint outer =
      PlaceWindow(centred.X - side, centred.Y - top, width + DecorationWidth * factor,
                  height + DecorationHeight * factor, area.x, area.y, area.w, area.h);
  return TPoint{outer.X + side, outer.Y + top};
}

// Clamps the factor to 1..MaxScaleFactor, then tries sizes downwards one pixel at a time. At
// factor 2 it asks about 30 down to 10; 9 is returned without asking `fits`.
int ChooseHelpPixels(int factor, const std::function<bool(int pixels)>& fits) {
  constexpr int Base = 15, Least = 9;
  if (factor < 1) factor = 1;
  if (factor > MaxScaleFactor) factor = MaxScaleFactor;
  for (int pixels = Base * factor; pixels > Least; --pixels) {
    if (fits(pixels)) return pixels;
  }
  return Least;
}

namespace {

constexpr SDL_Color TextColour{0x20, 0x20, 0x20, 255};
constexpr SDL_Color PaperColour{0xF6, 0xF6, 0xF2, 255};

// The game's font and, for characters it lacks, others, each opened at one
// size.
class TFonts {
 public:
  TFonts() = default;
  // A copy would close the same TTF_Font pointers a second time.
  TFonts(const TFonts&) = delete;
  TFonts& operator=(const TFonts&) = delete;
  ~TFonts() { Close(); }

  // Opens every file at `pixels`; false with the reason in `why`.
  bool Open(const std::vector<TFontFile>& files, int pixels, std::string& why) {
    // Lets one object be reopened at size after size. A failure part way leaves the fonts opened
    // so far in fonts_, for the next Open or the destructor to close.
    Close();
    for (const TFontFile& file : files) {
      // At 72 dpi one point is one pixel, so the size is the em height.
      TTF_Font* font = TTF_OpenFontIndexDPI(file.Path.c_str(), pixels, file.Index, 72, 72);
      if (!font) {
        why = "cannot open the font " + file.Path + ": " + TTF_GetError();
        return false;
      }
      fonts_.push_back(font);
    }
    return !fonts_.empty();
  }

  // The index is the font's place in the list given to Open, and is not checked.
  TTF_Font* operator[](int i) const { return fonts_[static_cast<std::size_t>(i)]; }

 private:
  void Close() {
    for (TTF_Font* font : fonts_) TTF_CloseFont(font);
    fonts_.clear();
  }
  std::vector<TTF_Font*> fonts_;
};

// A face that has `c`, from what the system would pick for plain text.
std::optional<TFontFile> FontWith(char32_t c) {
  // Uses the fast catalog where there is one, else the system's.
  const FontCatalog* fast = FastFontCatalog();
  const FontCatalog& catalog = fast ? *fast : SystemFontCatalog();
  for (const char* family : {"sans-serif", "serif", "monospace"}) {
    for (const FontCandidate& candidate : catalog.Match(family)) {
      // Bitmap faces are passed over because the box tries many sizes. hasChar may be unset, so it
      // is tested before it is called.
      if (candidate.scalable && !candidate.file.empty() && candidate.hasChar &&
          candidate.hasChar(c)) {
        return TFontFile{candidate.families.empty() ? "" : candidate.families.front(),
                         candidate.file, candidate.index};
      }
    }
  }
  return std::nullopt;
}

// The text laid out at one size.
struct TLayout {
  // In pixels. Column is the x where second-column text starts; Ascent is that of font 0, whose
  // baseline the other fonts share.
  int Width = 0, Height = 0;
  int Margin = 0, Column = 0, LineSkip = 0, Ascent = 0;
};

// Holds references to the lines, files and font map, which must outlive it. The map's values are
// indices into the files, and so into fonts_.
class TBox {
 public:
  TBox(const std::vector<THelpLine>& lines, const std::vector<TFontFile>& files,
       const std::map<char32_t, int>& fontOf)
      : lines_(lines), files_(files), fontOf_(fontOf) {}

  // Reopens the fonts at `pixels` and leaves them open for Draw, so the layout passed to Draw must
  // come from the latest call.
  bool Measure(int pixels, TLayout& layout, std::string& why) {
    if (!fonts_.Open(files_, pixels, why)) return false;
    layout = TLayout{};
    layout.Margin = pixels;
    // A little air between the lines, which the font's own line height
    // leaves out.
    layout.LineSkip = std::max(TTF_FontLineSkip(fonts_[0]), TTF_FontHeight(fonts_[0])) + pixels / 4;
    layout.Ascent = TTF_FontAscent(fonts_[0]);
    // Two passes: the widest key must be known before the second column, and with it the right
    // edge, can be placed.
    int key = 0;
    bool columns = false;
    for (const THelpLine& line : lines_) {
      if (line.Spans) continue;
      columns = true;
      key = std::max(key, Width(line.Key));
    }
    // With a margin of 15 and a widest key of 40, the second column starts at 15 + 40 + 15 = 70.
    // Without any two-column line it falls back to the margin.
    layout.Column = layout.Margin + (columns ? key + pixels : 0);
    int right = 0;
    for (const THelpLine& line : lines_) {
      right = std::max(right, (line.Spans ? layout.Margin : layout.Column) + Width(line.Text));
    }
    layout.Width = right + layout.Margin;
    layout.Height = 2 * layout.Margin + static_cast<int>(lines_.size()) * layout.LineSkip;
    return true;
  }

  // Draws the text as last measured onto `to`, made of the layout's size.
  bool Draw(const TLayout& layout, SDL_Surface* to, std::string& why) {
    if (SDL_FillRect(to, nullptr,
                     SDL_MapRGB(to->format, PaperColour.r, PaperColour.g, PaperColour.b)) != 0) {
      why = std::string("cannot fill the box: ") + SDL_GetError();
      return false;
    }
    int y = layout.Margin;
    for (const THelpLine& line : lines_) {
      if (!line.Spans && !Draw(line.Key, layout.Margin, y, layout.Ascent, to, why)) return false;
      if (!Draw(line.Text, line.Spans ? layout.Margin : layout.Column, y, layout.Ascent, to, why))
        return false;
      y += layout.LineSkip;
    }
    return true;
  }

 private:
  // The map holds just the characters the game's font lacks; others take font 0, the game's own.
  int FontFor(char32_t c) const {
    const auto found = fontOf_.find(c);
    return found == fontOf_.end() ? 0 : found->second;
  }

  // Splits into runs as Draw does, so the measured width matches the steps by which Draw moves x.
  // A run that cannot be measured counts as 0.
  int Width(const std::string& text) {
    int total = 0;
    for (const THelpRun& run : SplitFontRuns(text, [this](char32_t c) { return FontFor(c); })) {
      int w = 0;
      if (TTF_SizeUTF8(fonts_[run.Font], run.Utf8.c_str(), &w, nullptr) == 0) total += w;
    }
    return total;
  }

  // Renders run by run, moving x on by each run's width. `y` is the top of the line: with a line
  // ascent of 14, a font whose own ascent is 12 starts 2 pixels lower, so both baselines meet.
  bool Draw(const std::string& text, int x, int y, int ascent, SDL_Surface* to, std::string& why) {
    for (const THelpRun& run : SplitFontRuns(text, [this](char32_t c) { return FontFor(c); })) {
      TTF_Font* font = fonts_[run.Font];
      // Frees the rendered piece on the early returns too.
      std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> piece(
          TTF_RenderUTF8_Blended(font, run.Utf8.c_str(), TextColour), SDL_FreeSurface);
      if (!piece) {
        why = std::string("cannot draw the text: ") + TTF_GetError();
        return false;
      }
      // Faces of other fonts stand on the game font's baseline.
      SDL_Rect at{x, y + ascent - TTF_FontAscent(font), piece->w, piece->h};
      if (SDL_BlitSurface(piece.get(), nullptr, to, &at) != 0) {
        why = std::string("cannot draw the text: ") + SDL_GetError();
        return false;
      }
      int w = 0;
      x += TTF_SizeUTF8(font, run.Utf8.c_str(), &w, nullptr) == 0 ? w : piece->w;
    }
    return true;
  }

  const std::vector<THelpLine>& lines_;
  const std::vector<TFontFile>& files_;
  const std::map<char32_t, int>& fontOf_;
  TFonts fonts_;
};

// The box's window and whatever shows its picture, gone with it.
struct TBoxWindow {
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  // The finished text, kept apart from the window: Close leaves it alone and the destructor frees
  // it.
  SDL_Surface* Picture = nullptr;
  TBoxWindow() = default;
  TBoxWindow(const TBoxWindow&) = delete;
  TBoxWindow& operator=(const TBoxWindow&) = delete;
  ~TBoxWindow() {
    Close();
    if (Picture) SDL_FreeSurface(Picture);
  }

  // Goes from texture to renderer to window, as each belongs to the next. Clearing the pointers
  // lets the destructor call it again after RunHelpBox has.
  void Close() {
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    Texture = nullptr;
    Renderer = nullptr;
    Window = nullptr;
  }

  // Shows the picture by whichever way RunHelpBox set up: the texture when there is a renderer,
  // otherwise the window's surface.
  bool Show(std::string& why) {
    if (Renderer) {
      if (SDL_RenderCopy(Renderer, Texture, nullptr, nullptr) != 0) {
        why = std::string("cannot show the box: ") + SDL_GetError();
        return false;
      }
      SDL_RenderPresent(Renderer);
      return true;
    }
    // Fetched anew each time, because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (!surface || SDL_BlitSurface(Picture, nullptr, surface, nullptr) != 0 ||
        SDL_UpdateWindowSurface(Window) != 0) {
      why = std::string("cannot show the box: ") + SDL_GetError();
      return false;
    }
    return true;
  }
};

// SDL_ttf counts its users; the game's own texts are one.
struct TTtfUse {
  // Records whether this object's TTF_Init succeeded, so that the destructor gives back just what
  // was taken.
  bool started = TTF_Init() == 0;
  TTtfUse() = default;
  TTtfUse(const TTtfUse&) = delete;
  TTtfUse& operator=(const TTtfUse&) = delete;
  ~TTtfUse() {
    if (started) TTF_Quit();
  }
};

// Tests scancodes, that is positions on the keyboard, so the layout in use does not matter.
bool ClosesTheBox(SDL_Scancode key) {
  return key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER ||
         key == SDL_SCANCODE_F1;
}

}  // namespace

// Failures up to the first successful Show return NotShown with `why` set; later drawing or event
// failures throw EPlatformError. Fonts, picture and window belong to local objects, so every way
// out releases them.
THelpResult RunHelpBox(const THelpHost& host, const TFontFile& font, const std::string& title,
                       const std::string& text, std::string& why) {
  constexpr THelpResult NotShown = THelpResult::NotShown;
  if (!host.Window) {
    why = "no game window";
    return NotShown;
  }
  // Declared before the objects that hold fonts, so it is destroyed after them and the fonts are
  // closed before TTF_Quit.
  const TTtfUse ttf;
  if (!ttf.started) {
    why = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return NotShown;
  }
  const int factor = host.Scale < 1 ? 1 : host.Scale;
  const std::vector<THelpLine> lines = SplitHelpColumns(text);

  // Characters the game's font lacks come from another, where one has them.
  std::vector<TFontFile> files{font};
  // Maps a character to its index in `files`, where 0 is the game's font.
  std::map<char32_t, int> fontOf;
  {
    // Serves just to ask which characters the font has, which does not depend on the size; the
    // block closes it before TBox opens its own.
    TFonts probe;
    if (!probe.Open(files, 15, why)) return NotShown;
    // One key per face, path and index together, so that several missing characters found in the
    // same face share one entry in `files`.
    std::set<std::string> paths{font.Path + '#' + std::to_string(font.Index)};
    for (std::size_t at = 0; at < text.size();) {
      const char32_t c = NextCodePoint(text, at);
      // Skips control characters such as line ends, characters already settled and those the
      // game's font can draw.
      if (c < 0x20 || fontOf.count(c) || TTF_GlyphIsProvided32(probe[0], c)) continue;
      // Entered before the search, so a character found nowhere stays with the game's font and is
      // not searched for again.
      fontOf[c] = 0;
      if (const std::optional<TFontFile> other = FontWith(c)) {
        const std::string key = other->Path + '#' + std::to_string(other->Index);
        if (paths.insert(key).second) files.push_back(*other);
        const auto where = std::find_if(files.begin(), files.end(), [&](const TFontFile& f) {
          return f.Path == other->Path && f.Index == other->Index;
        });
        // Finds the face whether it was added just now or for an earlier character; if it is the
        // game's own, the index is 0.
        fontOf[c] = static_cast<int>(where - files.begin());
      }
    }
  }

  const int display = SDL_GetWindowDisplayIndex(host.Window);
  SDL_Rect area{};
  // An empty area stands for "unknown" from here on: every size then fits, and the box is not
  // moved to stay on the screen.
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) area = SDL_Rect{};
  TBox box(lines, files, fontOf);
  TLayout layout;
  const int pixels = ChooseHelpPixels(factor, [&](int size) {
    // A size at which the fonts do not open counts as not fitting. The reason can be dropped, as
    // the final Measure below reports its own.
    std::string ignored;
    if (!box.Measure(size, layout, ignored)) return false;
    // On Wayland the area and the decorations are in points, the box in
    // pixels.
    const int unit = host.Wayland ? factor : 1;
    const int decorations = host.Wayland ? 1 : factor;
    // At factor 2, a layout 600 wide needs 600 + 2 * DecorationWidth pixels on X11, but 300 +
    // DecorationWidth points on Wayland.
    return area.w <= 0 || (layout.Width / unit + DecorationWidth * decorations <= area.w &&
                           layout.Height / unit + DecorationHeight * decorations <= area.h);
  });
  // Measured again because ChooseHelpPixels can return 9 untried, which would leave the layout and
  // the fonts at the last size it asked about.
  if (!box.Measure(pixels, layout, why)) return NotShown;
  // Whole points on Wayland, where the compositor shows each at `factor`.
  const int unit = host.Wayland ? factor : 1;
  // Rounds up to a multiple of `unit`, so the division into points below is exact: 601 at unit 2
  // becomes 602, or 301 points.
  layout.Width = (layout.Width + unit - 1) / unit * unit;
  layout.Height = (layout.Height + unit - 1) / unit * unit;

  TBoxWindow shown;
  shown.Picture =
      SDL_CreateRGBSurfaceWithFormat(0, layout.Width, layout.Height, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!shown.Picture) {
    why = std::string("cannot make the box's picture: ") + SDL_GetError();
    return NotShown;
  }
  if (!box.Draw(layout, shown.Picture, why)) return NotShown;

  SDL_Rect game{};
  SDL_GetWindowPosition(host.Window, &game.x, &game.y);
  SDL_GetWindowSize(host.Window, &game.w, &game.h);
  const int width = layout.Width / unit, height = layout.Height / unit;
  // Wayland does not let a client choose its window's position, so there the request stays at
  // "centred".
  TPoint place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
  if (!host.Wayland) place = PlaceHelpBox(game, width, height, factor, area);
  // Hidden until a way to draw into it is found, so a failure before that does not flash an empty
  // window.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (host.Wayland) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  shown.Window = SDL_CreateWindow(title.c_str(), place.X, place.Y, width, height, flags);
  if (!shown.Window) {
    why = std::string("cannot create the box: ") + SDL_GetError();
    return NotShown;
  }
  // The desktop keeps it over the game's window, as its dialog.
  SDL_SetWindowModalFor(shown.Window, host.Window);
  // The window's surface comes first and a renderer is the fallback. Testing Texture at the end
  // covers both a missing renderer and a failed texture.
  if (!SDL_GetWindowSurface(shown.Window)) {
    std::string errors;
    shown.Renderer = OpenWindowRenderer(shown.Window, errors);
    if (shown.Renderer) {
      shown.Texture = SDL_CreateTextureFromSurface(shown.Renderer, shown.Picture);
      if (!shown.Texture) errors += std::string("; texture: ") + SDL_GetError();
    }
    if (!shown.Texture) {
      why = "nothing can draw into the box" + errors;
      return NotShown;
    }
  }
  SDL_ShowWindow(shown.Window);
  if (!shown.Show(why)) return NotShown;
  SDL_RaiseWindow(shown.Window);
  SDL_SetWindowInputFocus(shown.Window);

  const Uint32 boxId = SDL_GetWindowID(shown.Window);
  const Uint32 gameId = SDL_GetWindowID(host.Window);
  // True where there is no position to correct. Otherwise KeepFramedWindowOnArea is called after
  // each batch of events until it returns true.
  bool placed = host.Wayland || area.w <= 0;
  // Keys pressed while the box is open: the key that opened it (F1) must
  // not close it when it is let go.
  std::set<SDL_Scancode> pressed;
  bool open = true;
  // Stands unless SDL_QUIT or the closing of the game's window changes it to Quit.
  THelpResult result = THelpResult::Closed;
  SDL_Event ev;
  while (open) {
    if (!SDL_WaitEvent(&ev)) {
      throw EPlatformError(std::string("the window system stopped answering: ") + SDL_GetError());
    }
    // Handles what is already queued before waiting again. It stops as soon as the box is to
    // close, which leaves later events in the queue for the game.
    do {
      switch (ev.type) {
        case SDL_QUIT:
          result = THelpResult::Quit;
          open = false;
          break;
        case SDL_WINDOWEVENT: {
          const Uint8 what = ev.window.event;
          const bool repaint = what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SHOWN ||
                               what == SDL_WINDOWEVENT_RESTORED ||
                               what == SDL_WINDOWEVENT_SIZE_CHANGED;
          if (ev.window.windowID == boxId) {
            if (what == SDL_WINDOWEVENT_CLOSE) {
              open = false;
            } else if (repaint) {
              std::string failed;
              // Every repaint copies the finished picture; the text is not laid out again.
              if (!shown.Show(failed)) throw EPlatformError(failed);
            }
          } else if (ev.window.windowID == gameId) {
            if (what == SDL_WINDOWEVENT_CLOSE) {
              result = THelpResult::Quit;
              open = false;
            } else if (repaint && host.Repaint) {
              host.Repaint();
            }
          }
          break;
        }
        case SDL_KEYDOWN:
          // Repeats are left out because holding F1 down keeps sending them, and the key's release
          // would then close the box it had just opened.
          if (!ev.key.repeat && ClosesTheBox(ev.key.keysym.scancode))
            pressed.insert(ev.key.keysym.scancode);
          break;
        case SDL_KEYUP:
          // Closes on release rather than on press, so the game does not receive the release of a
          // key whose press it missed.
          if (pressed.count(ev.key.keysym.scancode)) open = false;
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.windowID == boxId) open = false;
          break;
        default:
          break;  // the game waits behind the box
      }
    } while (open && SDL_PollEvent(&ev));
    if (!placed) placed = KeepFramedWindowOnArea(shown.Window, area);
  }
  // Destroys the box's window before the game's is raised and given the focus, so the two do not
  // compete for it.
  shown.Close();
  SDL_RaiseWindow(host.Window);
  SDL_SetWindowInputFocus(host.Window);
  return result;
}

}  // namespace platform
