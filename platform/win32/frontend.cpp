// The Windows front end: one top-level window over plain Win32. Frames are
// shown with SetDIBitsToDevice (or StretchDIBits at a whole factor) straight
// from the canvas's pixels; keys are the window's own virtual-key codes, and
// the mouse (into which Windows also turns touch and pen) comes in client
// pixels divided by the frame's factor.
#include <windows.h>
// After windows.h, whose types they use.
#include <imm.h>
#include <windowsx.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/frontend.h"
#include "platform/text.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/help.h"
#include "platform/win32/icons.h"
#include "platform/win32/resource.h"
#include "platform/window_rules.h"

namespace platform::frontend {

namespace {

constexpr wchar_t kClassName[] = TILVORNADE_WINDOW_CLASS;
constexpr DWORD kFixedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExStyle = 0;

// Entry points of newer Windows versions, looked up so the game still starts
// where they are missing (it is then drawn at the system's one density).
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <class F>
F Lookup(HMODULE module, const char* name) {
  // Through void(*)(): GetProcAddress's type says nothing of the real one.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

struct TWin32 {
  HINSTANCE instance = nullptr;
  bool registered = false;
  HWND window = nullptr;
  DWORD style = kFixedStyle;
  TWindowDesc wanted;
  TWindowEvents events;
  int factor = 1;
  // The factor WM_GETDPISCALEDSIZE answered for `askedDpi`: the size
  // Windows suggests next is made from it, so WM_DPICHANGED keeps it.
  UINT askedDpi = 0;
  int askedFactor = 1;
  const TCanvas* last = nullptr;  // the frame WM_PAINT shows again
  BITMAPINFO frameInfo{};         // describes `last`, made once per size
  HBRUSH background = nullptr;
  HICON bigIcon = nullptr, smallIcon = nullptr;  // ours, destroyed once replaced
  // Held for the whole run, so the installer and the uninstaller know the
  // game runs; closed by Windows when the process ends.
  HANDLE runningMutex = nullptr;
  // The core's events come only from inside RunLoop; a paint that Windows
  // sends earlier (ShowWindow's) shows the frame and nothing else.
  bool running = false;
  // The buttons pressed in the window (kLeftDown, kRightDown); the pointer
  // is captured while any is down.
  unsigned buttons = 0;
  // How deep the core's events are nested here (a modal box's own loop
  // runs inside one), and whether the capture was lost meanwhile: the lost
  // press is reported once the outermost event has returned.
  int inEvent = 0;
  bool lostPending = false;
  // The game's own font families, for the help box where the message font
  // lacks the text's characters.
  win32::THelpFonts helpFonts;
  GetDpiForWindowFn getDpiForWindow = nullptr;
  AdjustWindowRectExForDpiFn adjustForDpi = nullptr;
};

TWin32& State() {
  static TWin32 state;
  return state;
}

std::string LastErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = n && buffer ? win32::Narrow(std::wstring_view(buffer, n)) : std::string();
  if (buffer) LocalFree(buffer);
  // The system's texts end in a full stop and a line break.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  return text.empty() ? "error " + std::to_string(code)
                      : text + " (error " + std::to_string(code) + ")";
}

UINT WindowDpi(HWND window) {
  TWin32& s = State();
  if (s.getDpiForWindow) {
    if (const UINT dpi = s.getDpiForWindow(window)) return dpi;
  }
  HDC dc = GetDC(window);
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  if (dc) ReleaseDC(window, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The outer size of a window whose client area is width by height at `dpi`.
SIZE OuterSize(int width, int height, UINT dpi) {
  TWin32& s = State();
  RECT r{0, 0, width, height};
  if (!s.adjustForDpi || !s.adjustForDpi(&r, s.style, FALSE, kExStyle, dpi))
    AdjustWindowRectEx(&r, s.style, FALSE, kExStyle);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

RECT WorkArea(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The whole factor for `dpi` on the monitor whose work area is `area`.
int FactorFor(UINT dpi, const RECT& area) {
  const TWin32& s = State();
  return ChooseScaleFactor(static_cast<float>(dpi), area.right - area.left, area.bottom - area.top,
                           s.wanted.ClientWidth, s.wanted.ClientHeight);
}

// Sizes the window for `dpi` on the monitor whose work area is `area`, at
// the position asked for or the least move onto the work area.
void FitWindow(HWND window, UINT dpi, const RECT& area, int left, int top) {
  TWin32& s = State();
  const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  s.factor = FactorFor(dpi, area);
  const SIZE outer =
      OuterSize(s.wanted.ClientWidth * s.factor, s.wanted.ClientHeight * s.factor, dpi);
  const TPoint at =
      PlaceWindow(left, top, outer.cx, outer.cy, area.left, area.top, areaWidth, areaHeight);
  SetWindowPos(window, nullptr, at.X, at.Y, outer.cx, outer.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void ShowFrame(HDC dc) {
  TWin32& s = State();
  if (!s.last) return;
  const int w = s.last->Width(), h = s.last->Height();
  if (s.factor == 1) {
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(h), s.last->Pixels(), &s.frameInfo, DIB_RGB_COLORS);
  } else {
    // Each pixel becomes a sharp square.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, w * s.factor, h * s.factor, 0, 0, w, h, s.last->Pixels(), &s.frameInfo,
                  DIB_RGB_COLORS, SRCCOPY);
  }
}

TShiftState ShiftState() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  return shift;
}

constexpr unsigned kLeftDown = 1, kRightDown = 2;

// Runs one of the core's events (the caller checks `running`). A press lost
// while an event runs (a modal box it opens takes the capture) is reported
// once the outermost event has returned, never into the middle of it.
template <class F>
void ToCore(F&& event) {
  TWin32& s = State();
  ++s.inEvent;
  event();
  --s.inEvent;
  while (s.inEvent == 0 && s.lostPending) {
    s.lostPending = false;
    ++s.inEvent;
    if (s.events.MouseUp)
      s.events.MouseUp(TMouseButton::mbLeft, ShiftState(), LostPointer, LostPointer);
    --s.inEvent;
  }
}

// A mouse message's client point (signed: negative left of or above the
// client area while captured) in frame pixels.
TPoint FramePoint(LPARAM at) {
  const int factor = State().factor;
  return TPoint{FrameCoordinate(GET_X_LPARAM(at), factor),
                FrameCoordinate(GET_Y_LPARAM(at), factor)};
}

// The first button down captures the pointer, so that the moves and the
// release reach the game even outside the window.
void PointerDown(HWND window, TMouseButton button, unsigned bit, LPARAM at) {
  TWin32& s = State();
  if (!s.running || (s.buttons & bit)) return;
  if (!s.buttons && GetCapture() != window) SetCapture(window);
  s.buttons |= bit;
  const TPoint p = FramePoint(at);
  ToCore([&] {
    if (s.events.MouseDown) s.events.MouseDown(button, ShiftState(), p.X, p.Y);
  });
}

// Only the release of a press the game saw, and not lost since; the capture
// goes with the last button (its WM_CAPTURECHANGED then finds none down).
void PointerUp(TMouseButton button, unsigned bit, LPARAM at) {
  TWin32& s = State();
  if (!s.running || !(s.buttons & bit)) return;
  s.buttons &= ~bit;
  if (!s.buttons) ReleaseCapture();
  const TPoint p = FramePoint(at);
  ToCore([&] {
    if (s.events.MouseUp) s.events.MouseUp(button, ShiftState(), p.X, p.Y);
  });
}

// Moves count only during a press: the core has no use for hovering.
void PointerMove(LPARAM at) {
  TWin32& s = State();
  if (!s.running || !s.buttons) return;
  const TPoint p = FramePoint(at);
  ToCore([&] {
    if (s.events.MouseMove) s.events.MouseMove(ShiftState(), p.X, p.Y);
  });
}

// The wheel's point comes in screen coordinates.
void PointerWheel(HWND window, WPARAM wParam, LPARAM at) {
  TWin32& s = State();
  if (!s.running) return;
  POINT client{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  ScreenToClient(window, &client);
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  const int x = FrameCoordinate(client.x, s.factor), y = FrameCoordinate(client.y, s.factor);
  ToCore([&] {
    if (s.events.MouseWheel) s.events.MouseWheel(ShiftState(), delta, x, y);
  });
}

// Another window took the capture during a press (a menu, a modal box,
// the system): the press ends where nothing lies.
void PointerLost(HWND window, HWND taker) {
  TWin32& s = State();
  if (!s.buttons || taker == window) return;
  s.buttons = 0;
  if (!s.running) return;
  s.lostPending = true;
  ToCore([] {});
}

// The window's big and small icons at the sizes `dpi` asks for: from the
// .exe's icon resource, or, in a program built without it, the pixels the
// core gave. The icons they replace go once the window holds the new ones.
void SetIcons(HWND window, UINT dpi) {
  TWin32& s = State();
  const win32::TIconSizes sizes = win32::IconSizesForDpi(dpi);
  auto load = [&](int side) {
    HICON icon = static_cast<HICON>(
        LoadImageW(s.instance, MAKEINTRESOURCEW(TILVORNADE_ICON), IMAGE_ICON, side, side, 0));
    if (!icon && s.wanted.Icon && s.wanted.IconSize > 0)
      icon = win32::IconFromPixels(s.wanted.Icon, s.wanted.IconSize);
    return icon;
  };
  HICON big = load(sizes.Big), small = load(sizes.Small);
  if (big) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (small) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  for (HICON* kept : {&s.bigIcon, &s.smallIcon}) {
    HICON made = kept == &s.bigIcon ? big : small;
    if (!made) continue;
    if (*kept) DestroyIcon(*kept);
    *kept = made;
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWin32& s = State();
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Every key-down, repeats included, with its code as it is. A key
      // held with Alt comes as WM_SYSKEYDOWN: the game sees it too, and the
      // system still gets Alt+F4, Alt+Space and F10.
      if (s.running && s.events.KeyDown) {
        const auto key = static_cast<std::uint16_t>(wParam);
        ToCore([&] { s.events.KeyDown(key, ShiftState()); });
      }
      if (message == WM_SYSKEYDOWN) break;
      return 0;
    case WM_SYSCHAR:
      // Alt with a game key would find no menu mnemonic and beep; Alt+Space
      // still opens the system menu.
      if (wParam != L' ') return 0;
      break;
    case WM_SYSCOMMAND:
      // A lone Alt or F10, released, would put the window into keyboard
      // menu mode (SC_KEYMENU with no character): the arrows would then
      // walk an invisible menu and the game look dead until Escape.
      // Alt+Space comes with its space and still opens the system menu;
      // Alt+F4 is SC_CLOSE.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      break;
    case WM_ERASEBKGND:
      // WM_PAINT covers every pixel; erasing first would flash.
      return 1;
    case WM_PAINT: {
      // The last frame is shown again from its pixels, once; only before
      // the first one is the core asked to present.
      PAINTSTRUCT paint;
      if (HDC dc = BeginPaint(window, &paint)) {
        if (s.last) {
          ShowFrame(dc);
        } else {
          FillRect(dc, &paint.rcPaint, s.background);
        }
        EndPaint(window, &paint);
      }
      if (!s.last && s.running && s.events.Paint) ToCore([&] { s.events.Paint(); });
      return 0;
    }
    // Windows turns touch and pen into these too, a press-and-hold into a
    // right click.
    case WM_LBUTTONDOWN:
      PointerDown(window, TMouseButton::mbLeft, kLeftDown, lParam);
      return 0;
    case WM_RBUTTONDOWN:
      PointerDown(window, TMouseButton::mbRight, kRightDown, lParam);
      return 0;
    case WM_LBUTTONUP:
      PointerUp(TMouseButton::mbLeft, kLeftDown, lParam);
      return 0;
    case WM_RBUTTONUP:
      // Not to DefWindowProc: no context menu.
      PointerUp(TMouseButton::mbRight, kRightDown, lParam);
      return 0;
    case WM_MOUSEMOVE:
      PointerMove(lParam);
      return 0;
    case WM_MOUSEWHEEL:
      PointerWheel(window, wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      PointerLost(window, reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_GETDPISCALEDSIZE: {
      // About to move onto a monitor of another density: the window's size
      // there is the game's at that density's whole factor, not the old
      // size scaled. While the window is dragged, that monitor is the one
      // under the pointer.
      const UINT dpi = static_cast<UINT>(wParam);
      auto* size = reinterpret_cast<SIZE*>(lParam);
      if (!dpi || !size) break;
      HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
      POINT pointer{};
      if (GetKeyState(VK_LBUTTON) < 0 && GetCursorPos(&pointer))
        monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST);
      s.askedDpi = dpi;
      s.askedFactor = FactorFor(dpi, WorkArea(monitor));
      *size = OuterSize(s.wanted.ClientWidth * s.askedFactor, s.wanted.ClientHeight * s.askedFactor,
                        dpi);
      return TRUE;
    }
    case WM_DPICHANGED: {
      // The suggested rectangle comes from the size answered above: taken
      // as it is, since moving the window again would make it bounce
      // between the two monitors, and with the factor answered, which the
      // rectangle's own monitor may not agree with. Without an answer for
      // this density, the rectangle's monitor decides.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      const UINT dpi = HIWORD(wParam) ? HIWORD(wParam) : 96;
      if (suggested) {
        s.factor =
            s.askedDpi == dpi
                ? s.askedFactor
                : FactorFor(dpi, WorkArea(MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST)));
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      }
      s.askedDpi = 0;
      SetIcons(window, dpi);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      if (s.window == window) s.window = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void Start(const std::string&) {
  TWin32& s = State();
  s.instance = GetModuleHandleW(nullptr);
  if (!s.runningMutex) s.runningMutex = CreateMutexW(nullptr, FALSE, TILVORNADE_RUNNING_MUTEX);
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
    s.getDpiForWindow = Lookup<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    s.adjustForDpi = Lookup<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi");
  }
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  // One DC of the window's own for its whole life: presenting a frame takes
  // it without making a GDI object.
  cls.style = CS_OWNDC;
  cls.lpfnWndProc = WindowProc;
  cls.hInstance = s.instance;
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hIcon = static_cast<HICON>(LoadImageW(s.instance, MAKEINTRESOURCEW(TILVORNADE_ICON),
                                            IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  cls.lpszClassName = kClassName;
  if (!RegisterClassExW(&cls))
    throw EPlatformError("cannot register the window class: " + LastErrorText(GetLastError()));
  s.registered = true;
  // A desktop that cannot show a window is found now, not when the form
  // opens; without one there is nothing to put a window or message on.
  HDC screen = GetDC(nullptr);
  if (!screen) throw EPlatformError("cannot reach the desktop: " + LastErrorText(GetLastError()));
  ReleaseDC(nullptr, screen);
}

std::unique_ptr<TTextSource> SystemTextSource(const TFontDesc& font) {
  // The help box's Japanese comes from the same families.
  State().helpFonts = win32::HelpFontsFor(font);
  for (const win32::TFaceCheck& check : win32::CheckFaces(font)) {
    if (check.Accepted) return std::make_unique<win32::TGdiTextSource>(font, check.Got);
  }
  // None of the listed families is installed, as on many systems set up for
  // another language: the core draws the texts rendered at build time, the
  // same pixels as on Linux.
  return nullptr;
}

void OpenWindow(const TWindowDesc& wanted, TWindowEvents events) {
  TWin32& s = State();
  s.wanted = wanted;
  s.events = std::move(events);
  s.background =
      CreateSolidBrush(RGB(RedOf(wanted.Color), GreenOf(wanted.Color), BlueOf(wanted.Color)));
  const std::wstring caption = win32::Widen(wanted.Caption);
  const SIZE outer = OuterSize(wanted.ClientWidth, wanted.ClientHeight, 96);
  HWND window =
      CreateWindowExW(kExStyle, kClassName, caption.c_str(), s.style, wanted.Left, wanted.Top,
                      outer.cx, outer.cy, nullptr, nullptr, s.instance, nullptr);
  if (!window) {
    throw EPlatformError("cannot open the window (" + LastErrorText(GetLastError()) +
                         "). Start the game from the desktop of a signed-in user.");
  }
  s.window = window;
  // Only now is the monitor known, and with it the density and work area.
  const UINT dpi = WindowDpi(window);
  FitWindow(window, dpi, WorkArea(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)), wanted.Left,
            wanted.Top);
  // Keys only: with a Japanese input method on, letters would arrive as
  // VK_PROCESSKEY and Z and X would do nothing.
  ImmAssociateContextEx(window, nullptr, 0);
  SetIcons(window, dpi);
}

void ShowWindow() {
  TWin32& s = State();
  if (!s.window) return;
  ::ShowWindow(s.window, SW_SHOWNORMAL);
  UpdateWindow(s.window);
  SetForegroundWindow(s.window);
}

void Present(const TCanvas& frame) {
  TWin32& s = State();
  if (s.last != &frame || s.frameInfo.bmiHeader.biWidth != frame.Width() ||
      s.frameInfo.bmiHeader.biHeight != -frame.Height()) {
    BITMAPINFOHEADER& h = s.frameInfo.bmiHeader;
    h = BITMAPINFOHEADER{};
    h.biSize = sizeof(h);
    h.biWidth = frame.Width();
    h.biHeight = -frame.Height();  // the canvas's top row first
    h.biPlanes = 1;
    h.biBitCount = 32;  // blue, green, red, unused: 0x00RRGGBB as it lies
    h.biCompression = BI_RGB;
  }
  s.last = &frame;
  if (!s.window || !IsWindowVisible(s.window) || IsIconic(s.window)) return;
  HDC dc = GetDC(s.window);
  if (!dc) throw EPlatformError("cannot draw into the window: " + LastErrorText(GetLastError()));
  ShowFrame(dc);
  ReleaseDC(s.window, dc);
}

bool RunLoop() {
  TWin32& s = State();
  s.running = true;
  struct TLeave {
    ~TLeave() { State().running = false; }
  } leave;
  MSG message;
  bool handled = true;
  for (;;) {
    // Idle once the queue is empty, so a burst of keys shows one frame.
    if (handled && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      handled = false;
      if (s.events.Idle) ToCore([&s] { s.events.Idle(); });
    }
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return true;
    if (got == -1)
      throw EPlatformError("the message loop failed: " + LastErrorText(GetLastError()));
    // Makes WM_SYSCHAR, which Alt+Space needs to open the system menu.
    TranslateMessage(&message);
    DispatchMessageW(&message);
    handled = true;
  }
}

void ShowMessage(const std::string& title, const std::string& text) {
  TWin32& s = State();
  std::wstring wideTitle, wideText;
  try {
    wideTitle = win32::Widen(title);
    wideText = win32::Widen(text);
  } catch (const std::exception&) {
    wideText = L"(the message is not valid UTF-8)";
  }
  HWND owner = s.window && IsWindowVisible(s.window) ? s.window : nullptr;
  MessageBoxW(owner, wideText.c_str(), wideTitle.c_str(),
              MB_OK | MB_ICONERROR | (owner ? 0 : MB_SETFOREGROUND));
}

void ShowHelp(const std::string& title, const std::string& text) {
  TWin32& s = State();
  std::wstring wideTitle, wideText;
  try {
    wideTitle = win32::Widen(title);
    wideText = win32::Widen(text);
  } catch (const std::exception&) {
    wideText = L"(the text is not valid UTF-8)";
  }
  HWND owner = s.window && IsWindowVisible(s.window) ? s.window : nullptr;
  win32::ShowHelpBox(owner, wideTitle, wideText, s.helpFonts, owner ? WindowDpi(owner) : 96);
}

void Stop() {
  TWin32& s = State();
  if (s.window) DestroyWindow(s.window);
  s.window = nullptr;
  s.last = nullptr;
  for (HICON* icon : {&s.bigIcon, &s.smallIcon}) {
    if (*icon) DestroyIcon(*icon);
    *icon = nullptr;
  }
  if (s.background) DeleteObject(s.background);
  s.background = nullptr;
  if (s.registered) UnregisterClassW(kClassName, s.instance);
  s.registered = false;
}

}  // namespace platform::frontend
