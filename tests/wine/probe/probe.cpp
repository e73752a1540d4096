// Looks at the Windows game from the inside of Windows (run under Wine by
// tests/wine/run.sh): what the window is, what the .exe carries, how many GDI
// objects the game's process holds, and which font the front end takes.
//   tv_wine_probe window           the game's window: caption, style, place,
//                                  size, how many there are, which window
//                                  has the foreground (key=value lines)
//   tv_wine_probe minimise|restore minimises or restores the game's window
//   tv_wine_probe menu             the game's menu state: open (a popup,
//                                  the system menu), selected, closed
//   tv_wine_probe gdi              GDI objects held by the game's process
//   tv_wine_probe exe PATH         the icon and version resources of PATH:
//                                  each icon size, its format, and whether
//                                  it is the built-in picture of that size
//   tv_wine_probe fonts DIR        the font checks and the choice; for a GDI
//                                  font, every text as GDI draws it, in
//                                  DIR/text-I-FG-BG.rgb (I the index in
//                                  view::AllTexts), sizes in DIR/gdi.txt
//   tv_wine_probe handlers         the front end's DPI handlers, in a window
//                                  of its own in this process
//   tv_wine_probe drag-monitors    the DPI handlers on a drag between two
//                                  monitors that disagree on the factor
//   tv_wine_probe icon-mask        the mask of an icon made from pixels
//   tv_wine_probe pointer          the front end's window in this process,
//                                  printing the pointer events it hands on
//   tv_wine_probe minimised        the front end's window in this process,
//                                  minimised: no input reaches the core
//   tv_wine_probe refused-copy     the front end's window in this process,
//                                  GDI refusing to copy the frame
//   tv_wine_probe dc-owner         the GDI objects of this process before
//                                  and after font checks that throw
//   tv_wine_probe help FILE        the help box the game's F1 opened: its
//                                  controls, place, columns and font; its
//                                  text in FILE (UTF-8)
//   tv_wine_probe help-aside       moves the help box off the game's window
//   tv_wine_probe close            asks the game's window to close
//   tv_wine_probe dialogs          the visible dialogs and their texts
//   tv_wine_probe processes NAME   how many processes run NAME
//   tv_wine_probe hold PATH        holds PATH open (no writing, no deleting)
//                                  until ended
//   tv_wine_probe hold-mutex       holds the game's running mutex, as a copy
//                                  of the game that has no window yet,
//                                  until ended
// Exit 0: answered; 1: nothing to answer about (no window, no file);
// 2: bad arguments.
#include <windows.h>
#include <winternl.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/entry_points.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/help.h"
#include "platform/win32/resource.h"
#include "tests/wine/probe/bitmap_pixels.h"
#include "tests/wine/probe/handlers.h"
#include "view/texts.h"
#include "view/tiles.h"

namespace {

using platform::win32::Narrow;

void Say(const std::string& key, const std::string& value) {
  std::printf("%s=%s\n", key.c_str(), value.c_str());
}
void Say(const std::string& key, long long value) { Say(key, std::to_string(value)); }

HWND GameWindow() { return FindWindowW(TILVORNADE_WINDOW_CLASS, nullptr); }

// "same" when the icon's colour image is view::IconArgbAt(side) pixel for
// pixel, else what differs.
std::string CompareIcon(HICON icon, int side) {
  if (!icon) return "none";
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return "unreadable";
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels = probe::BitmapPixels(info.hbmColor, w, h);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (pixels.empty()) return "unreadable";
  if (w != side || h != side) return std::to_string(w) + "x" + std::to_string(h);
  const std::vector<std::uint32_t> expected = view::IconArgbAt(side);
  if (expected.size() != pixels.size()) return "no built-in icon of this size";
  int differing = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // A fully transparent pixel's colour bits mean nothing.
    const bool transparent = (expected[i] >> 24) == 0 && (pixels[i] >> 24) == 0;
    if (!transparent && pixels[i] != expected[i]) ++differing;
  }
  return differing == 0 ? "same" : std::to_string(differing) + " pixels differ";
}

int Window() {
  HWND window = GameWindow();
  if (!window) {
    std::fprintf(stderr, "tv_wine_probe: no game window\n");
    return 1;
  }
  wchar_t caption[256] = {};
  GetWindowTextW(window, caption, 256);
  Say("caption", Narrow(caption));
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  Say("caption_bar", (style & WS_CAPTION) == WS_CAPTION);
  Say("system_menu", (style & WS_SYSMENU) != 0);
  Say("minimise_box", (style & WS_MINIMIZEBOX) != 0);
  Say("maximise_box", (style & WS_MAXIMIZEBOX) != 0);
  Say("sizing_border", (style & WS_THICKFRAME) != 0);
  Say("visible", IsWindowVisible(window) != 0);
  Say("minimised", IsIconic(window) != 0);
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  Say("window_left", outer.left);
  Say("window_top", outer.top);
  Say("window_width", outer.right - outer.left);
  Say("window_height", outer.bottom - outer.top);
  Say("client_width", client.right - client.left);
  Say("client_height", client.bottom - client.top);
  Say("client_left", origin.x);
  Say("client_top", origin.y);
  // The outer size a window of this style needs around that client area.
  RECT adjusted = client;
  AdjustWindowRectEx(&adjusted, style, FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  Say("outer_matches_client", outer.right - outer.left == adjusted.right - adjusted.left &&
                                  outer.bottom - outer.top == adjusted.bottom - adjusted.top);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  Say("pid", pid);
  // Every top-level window of the game's class, shown or not: one per copy.
  long long windows = 0;
  EnumWindows(
      [](HWND each, LPARAM count) -> BOOL {
        wchar_t cls[64] = {};
        GetClassNameW(each, cls, 64);
        *reinterpret_cast<long long*>(count) += std::wstring(cls) == TILVORNADE_WINDOW_CLASS;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  Say("game_windows", windows);
  // The window with the foreground: the game's, one it owns (its help
  // box), another, or none.
  HWND front = GetForegroundWindow();
  Say("foreground", !front                                 ? "none"
                    : front == window                      ? "game"
                    : GetWindow(front, GW_OWNER) == window ? "owned"
                                                           : "other");
  return 0;
}

// The GDI handle table Windows (and Wine) keeps in each process, found
// through the process's PEB. An entry is live while its Unique field is set.
struct TGdiEntry {
  std::uint64_t Object;
  std::uint32_t Owner;
  std::uint8_t Type, Flags;
  std::uint16_t Unique;
  std::uint64_t User;
};
static_assert(sizeof(TGdiEntry) == 24);
constexpr std::size_t kPebGdiTable = 0xF8;  // in the 64-bit PEB
constexpr std::size_t kGdiEntries = 0x10000;

// The live GDI objects of `process`, or -1 where its table cannot be read.
long long GdiObjects(HANDLE process) {
  const auto query =
      platform::win32::EntryPoint<NTSTATUS NTAPI(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG)>(
          L"ntdll.dll", "NtQueryInformationProcess");
  PROCESS_BASIC_INFORMATION basic{};
  std::uint64_t table = 0;
  SIZE_T got = 0;
  if (!query || query(process, ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0 ||
      !ReadProcessMemory(process,
                         reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTable, &table,
                         sizeof(table), &got) ||
      table == 0)
    return -1;
  std::vector<TGdiEntry> entries(4096);
  long long live = 0;
  for (std::size_t first = 0; first < kGdiEntries; first += entries.size()) {
    const auto address = reinterpret_cast<const void*>(table + first * sizeof(TGdiEntry));
    if (!ReadProcessMemory(process, address, entries.data(), entries.size() * sizeof(TGdiEntry),
                           &got))
      break;  // the table may be shorter than the largest one
    for (const TGdiEntry& e : entries) live += e.Type != 0 && e.Unique != 0;
  }
  return live;
}

int Gdi() {
  HWND window = GameWindow();
  DWORD pid = 0;
  if (!window || !GetWindowThreadProcessId(window, &pid)) {
    std::fprintf(stderr, "tv_wine_probe: no game window\n");
    return 1;
  }
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) {
    std::fprintf(stderr, "tv_wine_probe: cannot open process %lu\n", pid);
    return 1;
  }
  const long long live = GdiObjects(process);
  CloseHandle(process);
  if (live < 0) {
    std::fprintf(stderr, "tv_wine_probe: no GDI handle table in process %lu\n", pid);
    return 1;
  }
  Say("gdi_objects", live);
  return 0;
}

// The front end's font checks where they throw, a few times over: a family
// named by bytes that are not UTF-8 (the check's text conversion throws
// with the check's memory DC made), a face too long for GDI to make (the
// text source throws with its DC made). Each DC goes with its owner, so
// this process holds as many GDI objects after each as before:
// "NAME=THROWN BEFORE AFTER" for each.
int DcOwner() {
  platform::TFontDesc broken = view::GameFont;
  broken.Family = "\xff\xfe";
  const std::wstring tooLong(LF_FACESIZE + 8, L'x');
  const std::pair<const char*, void (*)(const platform::TFontDesc&, const std::wstring&)> cases[] =
      {{"check_faces", [](const platform::TFontDesc& font,
                          const std::wstring&) { platform::win32::CheckFaces(font); }},
       {"text_source", [](const platform::TFontDesc&, const std::wstring& face) {
          platform::win32::TGdiTextSource source(view::GameFont, face);
        }}};
  for (const auto& [name, run] : cases) {
    const auto thrown = [&, run = run] {
      try {
        run(broken, tooLong);
      } catch (const platform::EGraphicsError&) {
        return 1;
      }
      return 0;
    };
    // The first GDI calls of a process make objects it keeps (Wine's font
    // and locale tables); those are not the check's.
    thrown();
    const long long before = GdiObjects(GetCurrentProcess());
    int throws = 0;
    for (int i = 0; i < 5; ++i) throws += thrown();
    const long long after = GdiObjects(GetCurrentProcess());
    if (before < 0 || after < 0) {
      std::fprintf(stderr, "tv_wine_probe: no GDI handle table in this process\n");
      return 1;
    }
    Say(name, std::to_string(throws) + " " + std::to_string(before) + " " + std::to_string(after));
  }
  return 0;
}

int Exe(const wchar_t* path) {
  HMODULE module =
      LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) {
    std::fprintf(stderr, "tv_wine_probe: cannot open %s\n", Narrow(path).c_str());
    return 1;
  }
  // The icon group lists the sizes the .ico held; each entry is a BMP
  // (a BITMAPINFOHEADER) or a PNG.
  std::string sizes, formats, pictures;
  // The first icon group: the program's icon (1 in the game, 103 in an NSIS
  // installer or uninstaller).
  LPWSTR name = nullptr;
  EnumResourceNamesW(
      module, RT_GROUP_ICON,
      [](HMODULE, LPCWSTR, LPWSTR found, LONG_PTR out) -> BOOL {
        if (!IS_INTRESOURCE(found)) return TRUE;
        *reinterpret_cast<LPWSTR*>(out) = found;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&name));
  if (HRSRC group = name ? FindResourceW(module, name, RT_GROUP_ICON) : nullptr) {
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(module, group)));
    const int count = bytes ? bytes[4] | bytes[5] << 8 : 0;
    for (int i = 0; i < count; ++i) {
      const unsigned char* entry = bytes + 6 + 14 * i;
      const int side = entry[0] ? entry[0] : 256;
      const int id = entry[12] | entry[13] << 8;
      std::string format = "missing";
      if (HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON)) {
        const auto* data =
            static_cast<const unsigned char*>(LockResource(LoadResource(module, image)));
        const DWORD length = SizeofResource(module, image);
        if (data && length >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
          format = "png";
        } else if (data && length >= 4 && data[0] == 40 && !data[1] && !data[2] && !data[3]) {
          format = "bmp";
        } else {
          format = "unknown";
        }
      }
      // What Windows makes of the entry at its own size.
      HICON icon = static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, side, side, 0));
      const std::string picture = CompareIcon(icon, side);
      if (icon) DestroyIcon(icon);
      for (auto* list : {&sizes, &formats, &pictures})
        if (!list->empty()) *list += ',';
      sizes += std::to_string(side);
      formats += format;
      pictures += picture;
    }
  }
  Say("icon_sizes", sizes.empty() ? "none" : sizes);
  Say("icon_formats", formats.empty() ? "none" : formats);
  Say("icon_pictures", pictures.empty() ? "none" : pictures);
  Say("manifest", FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST) ? "present" : "none");
  FreeLibrary(module);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  std::vector<unsigned char> data(size);
  if (size && GetFileVersionInfoW(path, 0, size, data.data())) {
    for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"FileVersion",
                                L"OriginalFilename", L"FileDescription"}) {
      const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
      wchar_t* value = nullptr;
      UINT length = 0;
      if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) &&
          value)
        Say(Narrow(name), Narrow(value));
    }
  } else {
    Say("version", "none");
  }
  return 0;
}

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

std::string Hex(platform::TColor c) {
  char text[8];
  std::snprintf(text, sizeof(text), "%06x", static_cast<unsigned>(c & 0xFFFFFF));
  return text;
}

// The game's GDI text picture judged apart from the code that made it: its
// box is the text's advance width by the font's line height as GDI itself
// measures them, most of it is the background, and some of it is the ink.
std::string CheckGdiText(const std::wstring& face, int pixelHeight, const char* text,
                         const platform::TTextImage& image, platform::TColor fg,
                         platform::TColor bg) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font =
      platform::win32::MakeFont(face, pixelHeight, platform::win32::CharsetOf(view::GameFont));
  if (!dc || !font) return "cannot measure the text";
  HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = platform::win32::Widen(text);
  SIZE size{};
  TEXTMETRICW metrics{};
  const bool measured =
      GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size) &&
      GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  if (!measured) return "cannot measure the text";
  if (image.Width != size.cx || image.Height != metrics.tmHeight) {
    return "picture " + std::to_string(image.Width) + "x" + std::to_string(image.Height) +
           ", GDI measures " + std::to_string(size.cx) + "x" + std::to_string(metrics.tmHeight);
  }
  std::size_t background = 0, ink = 0;
  for (platform::TColor c : image.Pixels) {
    background += c == bg;
    ink += c == fg;
  }
  if (background * 2 < image.Pixels.size()) return "less than half of the box is the background";
  if (ink == 0) return "no pixel has the text colour";
  return {};
}

int Fonts(const std::string& dir) {
  const platform::TFontDesc& game = view::GameFont;
  const auto checks = platform::win32::CheckFaces(game);
  std::wstring accepted;
  for (const auto& check : checks) {
    std::printf("check asked=%s got=%s missing=%d accepted=%d\n", Narrow(check.Asked).c_str(),
                Narrow(check.Got).c_str(), check.Missing, check.Accepted ? 1 : 0);
    if (check.Accepted) accepted = check.Got;
  }
  if (accepted.empty()) {
    Say("source", "table");
    return 0;
  }
  Say("source", "gdi");
  Say("face", Narrow(accepted));
  platform::win32::TGdiTextSource source(game, accepted);
  platform::TFont font;
  font.Name = game.Family;
  font.Size = game.Points;
  std::ofstream list(dir + "/gdi.txt");
  const platform::TColor pairs[2][2] = {{platform::clWhite, platform::clBlack},
                                        {platform::clBlack, platform::clWhite}};
  // How GDI smooths the texts, judged from white on black: "grey" (levels
  // between, none coloured), "colour" (ClearType's fringes), "none".
  std::set<unsigned> levels;
  long long coloured = 0;
  for (std::size_t i = 0; i < std::size(view::AllTexts); ++i) {
    for (const auto& pair : pairs) {
      font.Color = pair[0];
      const platform::TTextImage image = source.Render(font, view::AllTexts[i], pair[1]);
      if (pair[0] == platform::clWhite) {
        for (platform::TColor c : image.Pixels) {
          const unsigned r = platform::RedOf(c), g = platform::GreenOf(c), b = platform::BlueOf(c);
          if (r != g || g != b) {
            ++coloured;
          } else {
            levels.insert(r);
          }
        }
      }
      if (const std::string why =
              CheckGdiText(accepted, game.PixelHeight, view::AllTexts[i], image, pair[0], pair[1]);
          !why.empty()) {
        std::fprintf(stderr, "tv_wine_probe: text %zu: %s\n", i, why.c_str());
        return 1;
      }
      // As the screen shows it: R, G, B bytes, top row first.
      std::vector<unsigned char> rgb;
      for (platform::TColor c : image.Pixels) {
        rgb.push_back(platform::RedOf(c));
        rgb.push_back(platform::GreenOf(c));
        rgb.push_back(platform::BlueOf(c));
      }
      const std::string name =
          "text-" + std::to_string(i) + "-" + Hex(pair[0]) + "-" + Hex(pair[1]);
      if (!WriteFile(dir + "/" + name + ".rgb", rgb.data(), rgb.size())) {
        std::fprintf(stderr, "tv_wine_probe: cannot write in %s\n", dir.c_str());
        return 1;
      }
      list << name << ' ' << image.Width << ' ' << image.Height << '\n';
    }
  }
  Say("text_smoothing", coloured ? "colour" : levels.size() > 2 ? "grey" : "none");
  list.close();
  return list ? 0 : 1;
}

// The help box the game's F1 opened: a dialog its window owns.
HWND HelpBox(HWND game) {
  struct TFind {
    HWND game, found;
  } find{game, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* f = reinterpret_cast<TFind*>(data);
        wchar_t cls[16] = {};
        GetClassNameW(window, cls, 16);
        if (!IsWindowVisible(window) || std::wstring(cls) != L"#32770" ||
            GetWindow(window, GW_OWNER) != f->game)
          return TRUE;
        f->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// A control's text, asked of the control itself (GetWindowTextW would
// answer another process's control with its creation text).
std::wstring ControlText(HWND control) {
  const auto length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Where the text control shows character `index`, in its client pixels.
POINT CharacterAt(HWND edit, std::size_t index) {
  const auto at = static_cast<DWORD>(SendMessageW(edit, EM_POSFROMCHAR, index, 0));
  return POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}

int Help(const std::wstring& file) {
  HWND game = GameWindow();
  if (!game) {
    std::fprintf(stderr, "tv_wine_probe: no game window\n");
    return 1;
  }
  HWND box = HelpBox(game);
  if (!box) {
    Say("help", "none");
    return 0;
  }
  Say("help", "shown");
  wchar_t title[256] = {};
  GetWindowTextW(box, title, 256);
  Say("title", Narrow(title));
  // Modal: the game's window takes nothing while the box is up.
  Say("game_enabled", IsWindowEnabled(game) != 0);
  HWND icon = FindWindowExW(box, nullptr, L"Static", nullptr);
  Say("icon", icon && (GetWindowLongPtrW(icon, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                  SendMessageW(icon, STM_GETICON, 0, 0) != 0);
  HWND ok = FindWindowExW(box, nullptr, L"Button", nullptr);
  Say("button", ok ? Narrow(ControlText(ok)) : "none");
  RECT place{};
  GetWindowRect(box, &place);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  Say("box", std::to_string(place.left) + "," + std::to_string(place.top) + "," +
                 std::to_string(place.right - place.left) + "x" +
                 std::to_string(place.bottom - place.top));
  Say("on_screen", place.left >= area.left && place.top >= area.top && place.right <= area.right &&
                       place.bottom <= area.bottom);

  HWND edit = FindWindowExW(box, nullptr, L"Edit", nullptr);
  if (!edit) {
    Say("text", "none");
    return 0;
  }
  const std::wstring text = ControlText(edit);
  if (!WriteFile(Narrow(file), Narrow(text).data(), Narrow(text).size())) {
    std::fprintf(stderr, "tv_wine_probe: cannot write %s\n", Narrow(file).c_str());
    return 1;
  }
  // The control's own lines: as many as the text's unless it wrapped some.
  const auto lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  Say("lines", lines);
  Say("scroll", (GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) != 0);
  RECT client{};
  GetClientRect(edit, &client);
  const auto lineStart = [edit](int line) {
    return static_cast<std::size_t>(SendMessageW(edit, EM_LINEINDEX, line, 0));
  };
  // The first line in view, and whether the last one is in view too.
  Say("first_line", SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  if (lines > 1) {
    const int step = CharacterAt(edit, lineStart(1)).y - CharacterAt(edit, lineStart(0)).y;
    const int last = CharacterAt(edit, lineStart(lines - 1)).y;
    Say("last_line_shown", last >= 0 && last + step <= client.bottom);
  }
  // Where each line's second column starts, after its tab: one place for
  // all of them when the columns line up.
  std::set<int> columns;
  for (int line = 0; line < lines; ++line) {
    const std::size_t start = lineStart(line);
    const auto length = static_cast<std::size_t>(SendMessageW(edit, EM_LINELENGTH, start, 0));
    const std::size_t tab = text.find(L'\t', start);
    if (tab != text.npos && tab + 1 < start + length)
      columns.insert(static_cast<int>(CharacterAt(edit, tab + 1).x));
  }
  std::string places;
  for (const int x : columns) {
    if (!places.empty()) places += ',';
    places += std::to_string(x);
  }
  Say("columns", places.empty() ? "none" : places);

  // The font the front end takes for this text on this system, and what
  // it lacks of it.
  const platform::win32::THelpFont font = platform::win32::ChooseHelpFont(
      text, platform::win32::HelpFontsFor(view::GameFont), GetDpiForWindow(game));
  if (HDC dc = CreateCompatibleDC(nullptr); dc && font.Font) {
    HGDIOBJ old = SelectObject(dc, font.Font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    Say("face", Narrow(face));
  }
  Say("missing", font.Missing);
  if (font.Font) DeleteObject(font.Font);
  return 0;
}

// As a player drags the box aside by its caption: beside the game's
// window, on the side with room.
int HelpAside() {
  HWND game = GameWindow();
  HWND box = game ? HelpBox(game) : nullptr;
  if (!box) {
    std::fprintf(stderr, "tv_wine_probe: no help box\n");
    return 1;
  }
  RECT under{}, place{};
  GetWindowRect(game, &under);
  GetWindowRect(box, &place);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(game, MONITOR_DEFAULTTONEAREST), &monitor);
  const int width = place.right - place.left;
  const int x =
      under.right + 8 + width <= monitor.rcMonitor.right ? under.right + 8 : under.left - 8 - width;
  if (!SetWindowPos(box, nullptr, x, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
    std::fprintf(stderr, "tv_wine_probe: cannot move the help box: error %lu\n", GetLastError());
    return 1;
  }
  // Read back: a box still over the game's window would hide the frame the
  // caller then looks at.
  RECT moved{}, overlap{};
  GetWindowRect(box, &moved);
  Say("box", std::to_string(moved.left) + "," + std::to_string(moved.top) + " " +
                 std::to_string(moved.right - moved.left) + "x" +
                 std::to_string(moved.bottom - moved.top));
  if (moved.left != x || IntersectRect(&overlap, &moved, &under)) {
    std::fprintf(stderr, "tv_wine_probe: the help box is still over the game's window\n");
    return 1;
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tv_wine_probe window | minimise | restore | menu | gdi | exe PATH | fonts "
               "DIR | handlers | drag-monitors | icon-mask | pointer | minimised | refused-copy | "
               "dc-owner | help FILE | help-aside | close | dialogs | processes NAME | hold PATH | "
               "hold-mutex\n");
  return 2;
}

}  // namespace

int Show(int how) {
  HWND window = GameWindow();
  if (!window) {
    std::fprintf(stderr, "tv_wine_probe: no game window\n");
    return 1;
  }
  // Another process's window: the asynchronous call, as the taskbar does.
  ShowWindowAsync(window, how);
  return 0;
}

int Menu() {
  HWND window = GameWindow();
  if (!window) {
    std::fprintf(stderr, "tv_wine_probe: no game window\n");
    return 1;
  }
  // Menu mode is the game thread's state: a popup open, or only the window's
  // menu selected (after Escape from the popup), keys going to the menu.
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
    std::fprintf(stderr, "tv_wine_probe: cannot read the game thread's state\n");
    return 1;
  }
  // Every open popup menu is a window of the system's menu class (Wine does
  // not set GUI_POPUPMENUMODE).
  HWND popup = FindWindowW(L"#32768", nullptr);
  const bool open = (info.flags & GUI_POPUPMENUMODE) || (popup && IsWindowVisible(popup));
  const char* state = open ? "open" : (info.flags & GUI_INMENUMODE) ? "selected" : "closed";
  Say("menu", state);
  return 0;
}

int Close() {
  HWND window = GameWindow();
  if (!window) {
    std::fprintf(stderr, "tv_wine_probe: no game window\n");
    return 1;
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}

// Every visible dialog (message boxes, the installer's pages): its caption
// and the texts of its controls, one line each.
int Dialogs() {
  EnumWindows(
      [](HWND window, LPARAM) -> BOOL {
        wchar_t cls[64] = {};
        GetClassNameW(window, cls, 64);
        if (!IsWindowVisible(window) || std::wstring(cls) != L"#32770") return TRUE;
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        std::string line = "dialog=" + Narrow(text);
        EnumChildWindows(
            window,
            [](HWND child, LPARAM out) -> BOOL {
              wchar_t childText[512] = {};
              if (IsWindowVisible(child) && GetWindowTextW(child, childText, 512) > 0)
                reinterpret_cast<std::string*>(out)->append("|").append(Narrow(childText));
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&line));
        for (char& c : line)
          if (c == '\n' || c == '\r') c = ' ';
        std::printf("%s\n", line.c_str());
        return TRUE;
      },
      0);
  return 0;
}

// How many processes run the program named `name` (tilvornade.exe).
int Processes(const wchar_t* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 1;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  long long count = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    count += _wcsicmp(entry.szExeFile, name) == 0;
  CloseHandle(snapshot);
  Say("processes", count);
  return 0;
}

// Holds `path` open, shared for reading only, as a running program holds
// its .exe, until the probe is ended.
int Hold(const wchar_t* path) {
  HANDLE file =
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "tv_wine_probe: cannot open %s\n", Narrow(path).c_str());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}

// Holds the mutex the game makes as it starts, as a copy that has not
// opened its window yet, until the probe is ended.
int HoldMutex() {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, TILVORNADE_RUNNING_MUTEX);
  if (!mutex) {
    std::fprintf(stderr, "tv_wine_probe: cannot make the mutex\n");
    return 1;
  }
  std::printf(GetLastError() == ERROR_ALREADY_EXISTS ? "held, made before\n" : "held\n");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Usage();
  const std::wstring command = argv[1];
  if (command == L"minimise" && argc == 2) return Show(SW_MINIMIZE);
  if (command == L"menu" && argc == 2) return Menu();
  if (command == L"restore" && argc == 2) return Show(SW_RESTORE);
  if (command == L"window" && argc == 2) return Window();
  if (command == L"gdi" && argc == 2) return Gdi();
  if (command == L"exe" && argc == 3) return Exe(argv[2]);
  if (command == L"fonts" && argc == 3) return Fonts(Narrow(argv[2]));
  if (command == L"handlers" && argc == 2) return probe::Handlers();
  if (command == L"drag-monitors" && argc == 2) return probe::DragAcrossMonitors();
  if (command == L"icon-mask" && argc == 2) return probe::IconMask();
  if (command == L"pointer" && argc == 2) return probe::Pointer();
  if (command == L"minimised" && argc == 2) return probe::Minimised();
  if (command == L"refused-copy" && argc == 2) return probe::RefusedCopy();
  if (command == L"dc-owner" && argc == 2) return DcOwner();
  if (command == L"hold-mutex" && argc == 2) return HoldMutex();
  if (command == L"help" && argc == 3) return Help(argv[2]);
  if (command == L"help-aside" && argc == 2) return HelpAside();
  if (command == L"close" && argc == 2) return Close();
  if (command == L"dialogs" && argc == 2) return Dialogs();
  if (command == L"processes" && argc == 3) return Processes(argv[2]);
  if (command == L"hold" && argc == 3) return Hold(argv[2]);
  return Usage();
}
