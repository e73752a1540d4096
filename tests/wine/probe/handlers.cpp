// The Win32 front end's own window in this process, driven by messages sent
// as Windows would send them: what Wine never sends by itself (a move onto
// a monitor of another density) can still be checked here.
#include "tests/wine/probe/handlers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/frontend.h"
#include "platform/win32/entry_points.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/icons.h"
#include "platform/win32/resource.h"
#include "tests/support/event_lines.h"
#include "tests/wine/probe/bitmap_pixels.h"
#include "tests/wine/probe/imports.h"
#include "view/facts.h"
#include "view/tiles.h"

namespace probe {

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// The game's frame size, as the window is opened with it.
constexpr int width = view::FrameWidth, height = view::FrameHeight;

// Starts the front end and opens its window at (40, 30) with the game's size
// and icon, captioned `name` (ASCII); the window, or nullptr (and why, on
// standard error) where the front end fails.
HWND OpenWindow(const char* name, bool show, platform::TWindowEvents events = {}) {
  try {
    platform::frontend::Start(name);
    platform::TWindowDesc desc;
    desc.Caption = name;
    desc.Left = 40;
    desc.Top = 30;
    desc.ClientWidth = width;
    desc.ClientHeight = height;
    desc.Icon = view::IconArgb().data();
    desc.IconSize = view::IconSize;
    platform::frontend::OpenWindow(desc, std::move(events));
    if (show) platform::frontend::ShowWindow();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_wine_probe: the front end failed: %s\n", e.what());
    return nullptr;
  }
  const std::wstring caption(name, name + std::strlen(name));
  HWND window = FindWindowW(TILVORNADE_WINDOW_CLASS, caption.c_str());
  if (!window) std::fprintf(stderr, "tv_wine_probe: the front end's window is not there\n");
  return window;
}

// Windows 10's AdjustWindowRectExForDpi, or nullptr (and why, on standard
// error) where user32 lacks it.
decltype(&::AdjustWindowRectExForDpi) AdjustForDpi() {
  const auto adjust = platform::win32::User32EntryPoint<decltype(::AdjustWindowRectExForDpi)>(
      "AdjustWindowRectExForDpi");
  if (!adjust) std::fprintf(stderr, "tv_wine_probe: no AdjustWindowRectExForDpi\n");
  return adjust;
}

std::string Rect(const RECT& r) {
  char text[80];
  std::snprintf(text, sizeof(text), "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
  return text;
}

// The side of an icon and whether its colour image is the built-in picture
// of that size (where there is one): "SIDE same", "SIDE scaled", "SIDE N
// pixels differ", or what went wrong.
std::string IconAt(HICON icon) {
  if (!icon) return "none";
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return "unreadable";
  int side = 0, height = 0;
  const std::vector<std::uint32_t> pixels = BitmapPixels(info.hbmColor, side, height);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (pixels.empty() || height != side) return "unreadable";
  const std::vector<std::uint32_t> expected = view::IconArgbAt(side);
  if (expected.empty()) return std::to_string(side) + " scaled";
  int differing = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != expected[i];
  std::string said = std::to_string(side);
  if (differing) return said.append(" ").append(std::to_string(differing)).append(" pixels differ");
  return said.append(" same");
}

std::string Expected(int side) {
  return std::to_string(side) + (view::IconArgbAt(side).empty() ? " scaled" : " same");
}

struct TMonitors {
  std::vector<HMONITOR> list;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  reinterpret_cast<TMonitors*>(data)->list.push_back(monitor);
  return TRUE;
}

RECT WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(monitor, &info);
  return info.rcWork;
}

// Holds the left button down for GetKeyState, as during a drag, or lets it
// go.
void LeftButton(bool down) {
  BYTE keys[256]{};
  GetKeyboardState(keys);
  keys[VK_LBUTTON] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

// The colour the window shows at client (x, y), as 0x00RRGGBB.
std::uint32_t Shown(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  if (c == CLR_INVALID) return 0xFFFFFFFFu;
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

int Handlers() {
  using namespace platform;
  const auto adjustForDpi = AdjustForDpi();
  if (!adjustForDpi) return 1;
  HWND window = OpenWindow("handlers", false);
  if (!window) return 1;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));

  // The whole factor: 150 % stays 1, 175 % becomes 2. The screen must have
  // room for factor 2 (a work area of at least 752 by 888).
  struct TCase {
    UINT dpi;
    int factor;
  };
  for (const TCase c : {TCase{120, 1}, TCase{144, 1}, TCase{168, 2}, TCase{192, 2}, TCase{96, 1}}) {
    const std::string at = std::to_string(c.dpi) + " dpi: ";
    RECT want{0, 0, width * c.factor, height * c.factor};
    adjustForDpi(&want, style, FALSE, exStyle, c.dpi);
    SIZE size{};
    const LRESULT answered =
        SendMessageW(window, WM_GETDPISCALEDSIZE, c.dpi, reinterpret_cast<LPARAM>(&size));
    Check(
        answered == TRUE && size.cx == want.right - want.left && size.cy == want.bottom - want.top,
        at + "WM_GETDPISCALEDSIZE answers " + std::to_string(size.cx) + "x" +
            std::to_string(size.cy) + " (returned " + std::to_string(answered) + "), the " +
            std::to_string(want.right - want.left) + "x" + std::to_string(want.bottom - want.top) +
            " window of factor " + std::to_string(c.factor));

    // Windows' suggestion, partly off the screen on the left as a window
    // dragged there is: taken as it is, not moved onto the work area.
    const RECT suggested{-50, 20, -50 + size.cx, 20 + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(window, &now);
    Check(EqualRect(&now, &suggested),
          at + "WM_DPICHANGED puts the window at " + Rect(now) + ", suggested " + Rect(suggested));
    // Only at the window's real density does its frame match the one the
    // size was asked for; Wine keeps the frame of the system's density.
    if (c.dpi == GetDpiForWindow(window)) {
      RECT client{};
      GetClientRect(window, &client);
      Check(
          client.right == width * c.factor && client.bottom == height * c.factor,
          at + "client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    }

    // The window's icons follow its density.
    const win32::TIconSizes sizes = win32::IconSizesForDpi(c.dpi);
    const std::string big =
        IconAt(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)));
    const std::string small =
        IconAt(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)));
    Check(sizes.Big == MulDiv(32, static_cast<int>(c.dpi), 96) &&
              sizes.Small == MulDiv(16, static_cast<int>(c.dpi), 96),
          at + "icon sizes " + std::to_string(sizes.Big) + " and " + std::to_string(sizes.Small));
    Check(big == Expected(sizes.Big), at + "big icon " + big);
    Check(small == Expected(sizes.Small), at + "small icon " + small);
  }
  frontend::Stop();
  return failures == 0 ? 0 : 1;
}

int DragAcrossMonitors() {
  using namespace platform;
  const auto adjustForDpi = AdjustForDpi();
  if (!adjustForDpi) return 1;
  // Factor 2 needs a work area of 752 by 888 (at 168 dpi as at 192).
  TMonitors monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  HMONITOR small = nullptr, large = nullptr;
  for (HMONITOR m : monitors.list) {
    const RECT area = WorkAreaOf(m);
    const bool room = area.right - area.left >= 752 && area.bottom - area.top >= 888;
    (room ? large : small) = m;
  }
  if (!small || !large) {
    std::fprintf(stderr,
                 "tv_wine_probe: want one monitor with room for factor 2 and one without; "
                 "%zu monitors\n",
                 monitors.list.size());
    return 1;
  }
  // A frame whose left half is red and right half blue: the colour at the
  // client's column width - 1 tells the factor (1: blue, 2: red).
  TCanvas frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.Row(y)[x] = x < width / 2 ? 0xFF0000u : 0x0000FFu;
  HWND window = OpenWindow("drag", true);
  if (!window) return 1;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  const auto factorShown = [&]() {
    frontend::Present(frame);
    const std::uint32_t at = Shown(window, width - 1, 0);
    return at == 0x0000FFu ? 1 : at == 0xFF0000u ? 2 : 0;
  };

  // The drag: the pointer on the small monitor, so 168 dpi answers factor 1;
  // the rectangle Windows suggests from that size lies mostly on the large
  // one, where 168 dpi would be factor 2.
  const UINT dpi = 168;
  const RECT smallArea = WorkAreaOf(small);
  LeftButton(true);
  SetCursorPos(smallArea.left + 100, smallArea.top + 100);
  POINT pointer{};
  GetCursorPos(&pointer);
  Check(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST) == small,
        "the pointer is on the monitor without room for factor 2");
  RECT want{0, 0, width, height};
  adjustForDpi(&want, style, FALSE, exStyle, dpi);
  SIZE size{};
  SendMessageW(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size));
  LeftButton(false);
  Check(size.cx == want.right - want.left && size.cy == want.bottom - want.top,
        "168 dpi, pointer on the small monitor: WM_GETDPISCALEDSIZE answers " +
            std::to_string(size.cx) + "x" + std::to_string(size.cy) + ", the window of factor 1");
  const RECT suggested{smallArea.right - 100, smallArea.bottom - 100,
                       smallArea.right - 100 + size.cx, smallArea.bottom - 100 + size.cy};
  Check(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST) == large,
        "the suggested rectangle " + Rect(suggested) + " lies mostly on the large monitor");
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  RECT now{};
  GetWindowRect(window, &now);
  Check(EqualRect(&now, &suggested),
        "WM_DPICHANGED puts the window at " + Rect(now) + ", suggested " + Rect(suggested));
  int shown = factorShown();
  Check(shown == 1, "168 dpi: the frame is shown at factor " + std::to_string(shown) +
                        ", the one WM_GETDPISCALEDSIZE answered (1)");

  // No size asked for 192 dpi: the suggested rectangle's monitor, the large
  // one, decides, and has room for factor 2.
  RECT big{0, 0, width * 2, height * 2};
  adjustForDpi(&big, style, FALSE, exStyle, 192);
  const RECT alone{suggested.left, smallArea.top + 20, suggested.left + big.right - big.left,
                   smallArea.top + 20 + big.bottom - big.top};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&alone));
  shown = factorShown();
  Check(shown == 2, "192 dpi, no size asked: the frame is shown at factor " +
                        std::to_string(shown) + ", the large monitor's (2)");
  frontend::Stop();
  return failures == 0 ? 0 : 1;
}

namespace {

// One line at once: the test reads them while the loop runs.
__attribute__((format(printf, 1, 2))) void Line(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::vprintf(format, values);
  va_end(values);
  std::printf("\n");
  std::fflush(stdout);
}

// Another window of this thread takes the capture, then lets it go: the
// front end's window has lost its press.
void TakeCapture() {
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  if (!other) {
    Line("FAIL no window to take the capture");
    return;
  }
  SetCapture(other);
  ReleaseCapture();
  DestroyWindow(other);
}

}  // namespace

int Pointer() {
  using platform::TShiftState;
  platform::TCanvas frame(width, height);
  platform::TWindowEvents events =
      support::EventLines([](const std::string& line) { Line("%s", line.c_str()); });
  events.KeyDown = [key_line = events.KeyDown](std::uint16_t key, TShiftState shift) {
    key_line(key, shift);
    if (key == 'C') TakeCapture();
    if (key == VK_F1) {
      platform::frontend::ShowHelp("pointer help", "F1  help");
      Line("help closed");
    }
  };
  events.Paint = [&frame] { platform::frontend::Present(frame); };
  if (!OpenWindow("pointer", true, std::move(events))) return 1;
  Line("ready");
  try {
    platform::frontend::RunLoop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_wine_probe: the loop failed: %s\n", e.what());
    return 1;
  }
  platform::frontend::Stop();
  return 0;
}

int IconMask() {
  // A picture with transparent pixels: a tile.
  const view::TilePixels& tile = view::TileArgb(view::TileMoveCursor);
  HICON icon = platform::win32::IconFromPixels(tile.data(), view::TileSize);
  if (!icon) {
    std::fprintf(stderr, "tv_wine_probe: no icon made\n");
    return 1;
  }
  ICONINFO info{};
  GetIconInfo(icon, &info);
  int side = 0, height = 0;
  const std::vector<std::uint32_t> mask = BitmapPixels(info.hbmMask, side, height);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  if (side != view::TileSize || height != view::TileSize || mask.size() != tile.size()) {
    std::fprintf(stderr, "tv_wine_probe: the mask cannot be read\n");
    return 1;
  }
  int wrong = 0, clear = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const bool transparent = (tile[i] >> 24) == 0;
    clear += transparent;
    wrong += transparent != ((mask[i] & 0xFFFFFF) != 0);
  }
  std::printf("mask_transparent=%d\nmask_wrong=%d\n", clear, wrong);
  return 0;
}

namespace {

// What reached the core, one line an event as the pointer probe prints it.
std::vector<std::string> reached;

std::string Listed(const std::vector<std::string>& lines) {
  if (lines.empty()) return "nothing";
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "; ") + line;
  return out;
}

// Events that write down what they get in `reached`.
platform::TWindowEvents Recorded() {
  return support::EventLines([](const std::string& line) { reached.push_back(line); });
}

// A message as Windows sends it to the game's window, and what the core
// gets of it while the window is restored.
struct TSent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::string reaches;
};

// Every kind of input the front end hands on: a key, a key as a minimised
// active window gets it (WM_SYSKEYDOWN without Alt), both buttons, a drag
// and the wheel (whose point comes in screen coordinates).
std::vector<TSent> EveryInput(HWND window) {
  POINT wheelAt{100, 110};
  ClientToScreen(window, &wheelAt);
  return {
      {WM_KEYDOWN, 'Z', 1 | 0x2C << 16, "key 90"},
      {WM_SYSKEYDOWN, VK_RIGHT, 1 | 0x4D << 16 | 1 << 24, "key 39"},
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 50), "down left 40 50"},
      {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 70), "move 60 70"},
      {WM_LBUTTONUP, 0, MAKELPARAM(60, 70), "up left 60 70"},
      {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(80, 90), "down right 80 90"},
      {WM_RBUTTONUP, 0, MAKELPARAM(80, 90), "up right 80 90"},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(wheelAt.x, wheelAt.y),
       "wheel 120 100 110"},
  };
}

// Sends every input; what the core got of it, and what it should have got
// had all of it reached the core.
std::vector<std::string> SendEveryInput(HWND window, std::vector<std::string>& all) {
  reached.clear();
  all.clear();
  for (const TSent& sent : EveryInput(window)) {
    SendMessageW(window, sent.message, sent.wParam, sent.lParam);
    all.push_back(sent.reaches);
  }
  return reached;
}

}  // namespace

int Minimised() {
  platform::TWindowEvents events = Recorded();
  HWND window = nullptr;
  int step = 0;
  // The checks run in the loop's idle event, as the core's events run: the
  // front end hands nothing on outside its loop. A press lost inside an
  // event is reported once that event has returned, so the checks take
  // two turns of the loop.
  events.Idle = [&] {
    std::vector<std::string> all;
    switch (step++) {
      case 0: {
        const std::string got = Listed(SendEveryInput(window, all));
        Check(got == Listed(all), "restored: every input reaches the core: " + got);
        // A press held as the window is minimised.
        reached.clear();
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
        ShowWindow(window, SW_MINIMIZE);
        Check(IsIconic(window) != 0, "the window is minimised");
        PostMessageW(window, WM_NULL, 0, 0);
        break;
      }
      case 1: {
        const std::string lost = Listed(reached);
        Check(lost == "down left 10 20; up left -1 -1",
              "minimised during a press: the press ends at (-1, -1): " + lost);
        const std::string minimised = Listed(SendEveryInput(window, all));
        Check(minimised == "nothing",
              "minimised: no key, button, move or wheel reaches the core: " + minimised);
        ShowWindow(window, SW_RESTORE);
        Check(!IsIconic(window), "the window is restored");
        const std::string restored = Listed(SendEveryInput(window, all));
        Check(restored == Listed(all), "restored again: every input reaches the core: " + restored);
        DestroyWindow(window);
        break;
      }
      default:
        break;
    }
  };
  window = OpenWindow("minimised", true, std::move(events));
  if (!window) return 1;
  try {
    platform::frontend::RunLoop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tv_wine_probe: the loop failed: %s\n", e.what());
    return 1;
  }
  platform::frontend::Stop();
  Check(step >= 2, "the checks ran in the loop");
  return failures == 0 ? 0 : 1;
}

namespace {

// How the stand-ins for GDI's copies answer.
enum class TAnswer { kCopy, kZero, kGdiError };
TAnswer answer = TAnswer::kCopy;
int setCalls = 0, stretchCalls = 0;
decltype(::SetDIBitsToDevice)* gdiSetDIBitsToDevice = nullptr;
decltype(::StretchDIBits)* gdiStretchDIBits = nullptr;

int Refused() { return answer == TAnswer::kZero ? 0 : static_cast<int>(GDI_ERROR); }

// The session locked, as Windows shows it: the input desktop is then
// Winlogon's, which no program of the user may open.
bool locked = false;
decltype(::OpenInputDesktop)* userOpenInputDesktop = nullptr;

HDESK WINAPI LockedOpenInputDesktop(DWORD flags, BOOL inherit, ACCESS_MASK access) {
  if (!locked) return userOpenInputDesktop(flags, inherit, access);
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}

int WINAPI RefusingSetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int fromX, int fromY,
                                     UINT firstLine, UINT lines, const VOID* bits,
                                     const BITMAPINFO* info, UINT use) {
  ++setCalls;
  if (answer != TAnswer::kCopy) return Refused();
  return gdiSetDIBitsToDevice(dc, x, y, w, h, fromX, fromY, firstLine, lines, bits, info, use);
}

int WINAPI RefusingStretchDIBits(HDC dc, int x, int y, int w, int h, int fromX, int fromY,
                                 int fromW, int fromH, const VOID* bits, const BITMAPINFO* info,
                                 UINT use, DWORD rop) {
  ++stretchCalls;
  if (answer != TAnswer::kCopy) return Refused();
  return gdiStretchDIBits(dc, x, y, w, h, fromX, fromY, fromW, fromH, bits, info, use, rop);
}

// A frame of which every pixel differs from its neighbours and from the
// same pixel of a frame with another `seed`.
void Pattern(platform::TCanvas& frame, unsigned seed) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame.Row(y)[x] = (static_cast<unsigned>(x) * 0x010307u +
                         static_cast<unsigned>(y) * 0x0b0501u + seed * 0x3f1d7bu) &
                        0xFFFFFFu;
}

// Whether the window shows `frame` at `factor`, judged at its corners, its
// middle and the last window pixel of each square.
bool Shows(HWND window, const platform::TCanvas& frame, int factor) {
  const POINT points[] = {{0, 0}, {width - 1, 0}, {width / 2, height / 3}, {width - 1, height - 1}};
  for (const POINT p : points) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (Shown(window, x * factor + factor - 1, y * factor + factor - 1) != frame.Pixel(x, y))
      return false;
  }
  return true;
}

// What Present threw, or "" where it returned.
std::string PresentError(const platform::TCanvas& frame) {
  try {
    platform::frontend::Present(frame);
  } catch (const platform::EPlatformError& e) {
    return e.what();
  }
  return {};
}

bool SaysCannotShow(const std::string& error) {
  return error.rfind("cannot show the frame: ", 0) == 0;
}

// The error boxes that came up over the window, closed as they come: their
// number and the text of the last.
int boxes = 0;
std::string boxText;

void CALLBACK CloseErrorBox(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND box, LPARAM) -> BOOL {
        wchar_t cls[16] = {};
        GetClassNameW(box, cls, 16);
        if (!IsWindowVisible(box) || std::wstring(cls) != L"#32770") return TRUE;
        wchar_t text[512] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 512);  // a message box's text
        ++boxes;
        boxText = platform::win32::Narrow(text);
        EndDialog(box, IDOK);
        return FALSE;
      },
      0);
}

// The window painted now, from the frame it was last given.
void PaintNow(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// Lets the window take what is queued for it (its showing, a move).
void Settle() {
  for (int i = 0; i < 20; ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
}

}  // namespace

int RefusedCopy() {
  using namespace platform;
  using probe::TAnyFunction;
  gdiSetDIBitsToDevice = reinterpret_cast<decltype(gdiSetDIBitsToDevice)>(
      ReplaceImport("gdi32.dll", "SetDIBitsToDevice",
                    reinterpret_cast<TAnyFunction>(&RefusingSetDIBitsToDevice)));
  gdiStretchDIBits = reinterpret_cast<decltype(gdiStretchDIBits)>(ReplaceImport(
      "gdi32.dll", "StretchDIBits", reinterpret_cast<TAnyFunction>(&RefusingStretchDIBits)));
  userOpenInputDesktop = reinterpret_cast<decltype(userOpenInputDesktop)>(ReplaceImport(
      "user32.dll", "OpenInputDesktop", reinterpret_cast<TAnyFunction>(&LockedOpenInputDesktop)));
  if (!gdiSetDIBitsToDevice || !gdiStretchDIBits || !userOpenInputDesktop) {
    std::fprintf(stderr,
                 "tv_wine_probe: this program imports no SetDIBitsToDevice or "
                 "StretchDIBits from gdi32.dll, or no OpenInputDesktop from user32.dll\n");
    return 1;
  }
  const auto adjustForDpi = AdjustForDpi();
  if (!adjustForDpi) return 1;
  HWND window = OpenWindow("refused", true);
  if (!window) return 1;
  Settle();
  const UINT_PTR closer = SetTimer(nullptr, 0, 50, CloseErrorBox);
  TCanvas first(width, height), second(width, height), third(width, height);
  Pattern(first, 1);
  Pattern(second, 2);
  Pattern(third, 3);

  for (const int factor : {1, 2}) {
    const std::string at = "factor " + std::to_string(factor) + ": ";
    if (factor == 2) {
      // 192 dpi, as a move onto a dense monitor: the screen has room.
      const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
      RECT size{0, 0, width * 2, height * 2};
      adjustForDpi(&size, style, FALSE, 0, 192);
      const RECT suggested{40, 30, 40 + size.right - size.left, 30 + size.bottom - size.top};
      SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192),
                   reinterpret_cast<LPARAM>(&suggested));
      Settle();
    }
    // The copy of this factor, and only it, is the one refused below.
    answer = TAnswer::kCopy;
    setCalls = stretchCalls = 0;
    std::string error = PresentError(first);
    Check(error.empty() && Shows(window, first, factor),
          at + "a frame GDI copies is shown (" + (error.empty() ? "no error" : error) + ")");
    Check(factor == 1 ? setCalls == 1 && stretchCalls == 0 : setCalls == 0 && stretchCalls == 1,
          at + std::to_string(setCalls) + " SetDIBitsToDevice and " + std::to_string(stretchCalls) +
              " StretchDIBits for one frame");
    for (const TAnswer refusal : {TAnswer::kZero, TAnswer::kGdiError}) {
      const std::string answered = refusal == TAnswer::kZero ? "0" : "GDI_ERROR";
      answer = refusal;
      error = PresentError(second);
      Check(SaysCannotShow(error), at + "a copy answered with " + answered +
                                       " throws: " + (error.empty() ? "nothing" : error));
    }
    answer = TAnswer::kCopy;
    error = PresentError(second);
    Check(error.empty() && Shows(window, second, factor),
          at + "once GDI copies again, the next frame is shown whole");

    // A paint GDI refuses: the core's error box once for the frame,
    // however often the window is painted again; a new frame refused
    // again says so again.
    boxes = 0;
    answer = TAnswer::kZero;
    PresentError(third);
    PaintNow(window);
    Check(boxes == 1 && SaysCannotShow(boxText),
          at + "a refused paint opens " + std::to_string(boxes) + " error box: " + boxText);
    PaintNow(window);
    PaintNow(window);
    Check(boxes == 1, at + "the same frame painted twice more opens " + std::to_string(boxes - 1) +
                          " more boxes");
    PresentError(third);
    PaintNow(window);
    Check(boxes == 2, at + "a frame given anew and refused in a paint opens a box again (" +
                          std::to_string(boxes) + " in all)");
    answer = TAnswer::kCopy;
    PaintNow(window);
    Check(boxes == 2 && Shows(window, third, factor),
          at + "once GDI copies again, a paint shows the frame and no box");
  }

  // The session locked: GDI refuses, nothing is lost and nothing said;
  // the front end tries again meanwhile, and once the session is unlocked
  // the frame comes back by itself, with no new frame given.
  locked = true;
  answer = TAnswer::kZero;
  boxes = setCalls = stretchCalls = 0;
  const std::string error = PresentError(first);
  PaintNow(window);
  Check(error.empty() && boxes == 0, "locked: a refused copy is no error (" +
                                         (error.empty() ? "none" : error) + ", " +
                                         std::to_string(boxes) + " boxes)");
  const DWORD lockedAt = GetTickCount();
  while (GetTickCount() - lockedAt < 1600) Settle();
  Check(stretchCalls >= 4 && boxes == 0,
        "locked: the frame is tried again while the session is locked (" +
            std::to_string(stretchCalls) + " copies in 1.6 s), silently");
  locked = false;
  answer = TAnswer::kCopy;
  const DWORD unlockedAt = GetTickCount();
  bool back = false;
  while (!back && GetTickCount() - unlockedAt < 3000) {
    Settle();
    back = Shows(window, first, 2);
  }
  Check(back, "unlocked: the window shows the frame again within " +
                  std::to_string(GetTickCount() - unlockedAt) + " ms, by itself");

  KillTimer(nullptr, closer);
  frontend::Stop();
  ReplaceImport("gdi32.dll", "SetDIBitsToDevice",
                reinterpret_cast<TAnyFunction>(gdiSetDIBitsToDevice));
  ReplaceImport("gdi32.dll", "StretchDIBits", reinterpret_cast<TAnyFunction>(gdiStretchDIBits));
  ReplaceImport("user32.dll", "OpenInputDesktop",
                reinterpret_cast<TAnyFunction>(userOpenInputDesktop));
  return failures == 0 ? 0 : 1;
}

}  // namespace probe
