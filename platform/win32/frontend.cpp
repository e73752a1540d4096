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
#include "platform/win32/device_context.h"
#include "platform/win32/entry_points.h"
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

// A copy started while another runs waits this long for the other's
// window (it may still be starting), in steps, before it gives up.
constexpr int kWaitForFirstSteps = 100;
constexpr DWORD kWaitForFirstStepMs = 100;

// The timer that paints the frame again while the desktop takes no
// drawing (OutOfSight), and how often.
constexpr UINT_PTR kRepaintTimer = 1;
constexpr UINT kRepaintMs = 500;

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
  // Whether a paint GDI refused has been reported for the frame last
  // given: the error box over the window brings more paints of it.
  bool refusalShown = false;
  // The game's own font families, for the help box where the message font
  // lacks the text's characters.
  win32::THelpFonts helpFonts;
  // Windows 10's; without them the game is drawn at the system's one
  // density.
  decltype(::GetDpiForWindow)* getDpiForWindow = nullptr;
  decltype(::AdjustWindowRectExForDpi)* adjustForDpi = nullptr;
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

// The window of a copy that runs already, once it is shown; nullptr before.
HWND ShownGameWindow() {
  HWND window = FindWindowW(kClassName, nullptr);
  return window && IsWindowVisible(window) ? window : nullptr;
}

// Brings the window of the copy that runs to the front, restored where it
// is minimised, with its help box where one is open. This copy was just
// started by the player, so Windows lets it set the foreground, and lets
// it pass that right on to the other copy for the restore.
void BringForward(HWND first) {
  DWORD process = 0;
  if (GetWindowThreadProcessId(first, &process) && process) AllowSetForegroundWindow(process);
  // Not ShowWindow: a copy that hangs would hang this one too.
  if (IsIconic(first)) ShowWindowAsync(first, SW_RESTORE);
  HWND popup = GetLastActivePopup(first);
  SetForegroundWindow(popup && IsWindowVisible(popup) ? popup : first);
}

// The mutex every copy holds for its whole run; only the first one to make
// it is the game. A later one brings the first one's window forward and
// ends (EAlreadyRunning). Where the first one is still starting, it has no
// window yet: it is waited for, and where it ends meanwhile, this copy is
// the game. nullptr where the system makes no mutex at all: the game then
// runs without one, as it would without this check.
HANDLE TakeRunningMutex() {
  for (int step = 0;; ++step) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, TILVORNADE_RUNNING_MUTEX);
    const DWORD error = GetLastError();
    if (mutex && error != ERROR_ALREADY_EXISTS) return mutex;
    // Denied: a copy that runs with other rights made it.
    if (!mutex && error != ERROR_ACCESS_DENIED) return nullptr;
    // Let go, so that the mutex goes with the first copy if that ends.
    if (mutex) CloseHandle(mutex);
    if (HWND first = ShownGameWindow()) {
      BringForward(first);
      throw EAlreadyRunning();
    }
    // A first copy that never shows a window (stuck behind a message box
    // of its own) keeps this one no longer.
    if (step >= kWaitForFirstSteps) throw EAlreadyRunning();
    Sleep(kWaitForFirstStepMs);
  }
}

UINT WindowDpi(HWND window) {
  TWin32& s = State();
  if (s.getDpiForWindow) {
    if (const UINT dpi = s.getDpiForWindow(window)) return dpi;
  }
  const win32::TWindowDC dc(window);
  const int dpi = dc ? GetDeviceCaps(dc.Get(), LOGPIXELSX) : 0;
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

// The name of a desktop (a window station's), "" where it has none.
std::wstring DesktopName(HDESK desktop) {
  wchar_t name[256] = {};
  DWORD needed = 0;
  if (!desktop || !GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof name, &needed))
    return {};
  return name;
}

// Whether the desktop the player sees and types on is the game's. It is
// not while the session is locked, or while the secure desktop of a UAC
// prompt or of Ctrl+Alt+Del is up: that one cannot even be opened.
bool OnInputDesktop() {
  HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
  if (!input) return false;
  const bool same = DesktopName(input) == DesktopName(GetThreadDesktop(GetCurrentThreadId()));
  CloseDesktop(input);
  return same;
}

// Whether nothing of the window can be seen now, so that a frame GDI
// refuses to copy into it is no loss: minimised or hidden (the restore
// paints it), or on a desktop that is not the one shown, where GDI may
// refuse to draw at all; the repaint timer then tries again, as unlocking
// the session need not paint the window.
bool OutOfSight(HWND window) {
  if (!IsWindowVisible(window) || IsIconic(window)) return true;
  if (OnInputDesktop()) return false;
  SetTimer(window, kRepaintTimer, kRepaintMs, nullptr);
  return true;
}

// Copies the last frame into the window at its factor. A copy GDI refuses
// (no line copied, or GDI_ERROR) throws the error every front end gives for
// a frame it cannot show, unless nothing of the window can be seen anyway.
void ShowFrame(HWND window, HDC dc) {
  TWin32& s = State();
  if (!s.last) return;
  const int w = s.last->Width(), h = s.last->Height();
  if (w <= 0 || h <= 0) return;
  int lines = 0;
  SetLastError(0);
  if (s.factor == 1) {
    lines = SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                              static_cast<UINT>(h), s.last->Pixels(), &s.frameInfo, DIB_RGB_COLORS);
  } else {
    // Each pixel becomes a sharp square. The mode only tells how lines are
    // dropped when shrinking, so one GDI refuses changes nothing here.
    SetStretchBltMode(dc, COLORONCOLOR);
    lines = StretchDIBits(dc, 0, 0, w * s.factor, h * s.factor, 0, 0, w, h, s.last->Pixels(),
                          &s.frameInfo, DIB_RGB_COLORS, SRCCOPY);
  }
  if (lines > 0 && lines != static_cast<int>(GDI_ERROR)) return;
  // Most GDI calls say nothing more; some leave a reason.
  const DWORD error = GetLastError();
  if (OutOfSight(window)) return;
  throw EPlatformError(std::string("cannot show the frame: Windows refused to copy it into the "
                                   "window") +
                       (error ? " (" + LastErrorText(error) + ")" : ""));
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

// A press the window can no longer follow: another window took the
// capture (a menu, a modal box, the system), or the window was minimised
// during it. It ends where nothing lies.
void PressLost(HWND window) {
  TWin32& s = State();
  if (!s.buttons) return;
  // Before the capture goes: its WM_CAPTURECHANGED then finds no press.
  s.buttons = 0;
  if (GetCapture() == window) ReleaseCapture();
  if (!s.running) return;
  s.lostPending = true;
  ToCore([] {});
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

// The mouse's messages, into which Windows turns touch and pen too (a
// press-and-hold into a right click). A minimised window can still get the
// wheel (it goes to the window with the focus) and a release: nothing of
// it reaches the game, and a press still held ends as lost.
void PointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsIconic(window)) {
    PressLost(window);
    return;
  }
  switch (message) {
    case WM_LBUTTONDOWN:
      PointerDown(window, TMouseButton::mbLeft, kLeftDown, lParam);
      break;
    case WM_RBUTTONDOWN:
      PointerDown(window, TMouseButton::mbRight, kRightDown, lParam);
      break;
    case WM_LBUTTONUP:
      PointerUp(TMouseButton::mbLeft, kLeftDown, lParam);
      break;
    case WM_RBUTTONUP:
      PointerUp(TMouseButton::mbRight, kRightDown, lParam);
      break;
    case WM_MOUSEMOVE:
      PointerMove(lParam);
      break;
    case WM_MOUSEWHEEL:
      PointerWheel(window, wParam, lParam);
      break;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != window) PressLost(window);
      break;
    default:
      break;
  }
}

// WM_KEYDOWN and WM_SYSKEYDOWN: every key-down, repeats included, with its
// code as it is. A key held with Alt comes as WM_SYSKEYDOWN: the game sees
// it too, and the system still gets Alt+F4, Alt+Space and F10. A minimised
// window can stay active and get every key, as WM_SYSKEYDOWN: those would
// move pieces the player cannot see, so they go to the system alone.
void KeyDown(HWND window, WPARAM wParam) {
  TWin32& s = State();
  if (!s.running || !s.events.KeyDown || IsIconic(window)) return;
  const auto key = static_cast<std::uint16_t>(wParam);
  ToCore([&] { s.events.KeyDown(key, ShiftState()); });
}

// WM_SYSCHAR and WM_SYSCOMMAND: whether the game keeps the message from the
// system.
bool SystemKeyKept(UINT message, WPARAM wParam, LPARAM lParam) {
  // Alt with a game key would find no menu mnemonic and beep; Alt+Space
  // still opens the system menu.
  if (message == WM_SYSCHAR) return wParam != L' ';
  // A lone Alt or F10, released, would put the window into keyboard menu
  // mode (SC_KEYMENU with no character): the arrows would then walk an
  // invisible menu and the game look dead until Escape. Alt+Space comes
  // with its space and still opens the system menu; Alt+F4 is SC_CLOSE.
  return (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0;
}

// WM_PAINT: the last frame again from its pixels, once; before the first
// one, the background, and the core is asked to present. A paint GDI
// refuses is shown through the core, once for a frame: the error box over
// the window brings more paints of the same frame.
void Paint(HWND window) {
  TWin32& s = State();
  std::string refused;
  PAINTSTRUCT paint;
  if (HDC dc = BeginPaint(window, &paint)) {
    if (s.last) {
      try {
        ShowFrame(window, dc);
      } catch (const EPlatformError& e) {
        refused = e.what();
      }
    } else {
      FillRect(dc, &paint.rcPaint, s.background);
    }
    EndPaint(window, &paint);
  } else {
    // Unvalidated, the window would be sent WM_PAINT again at once, forever.
    refused = "cannot draw into the window: " + LastErrorText(GetLastError());
    ValidateRect(window, nullptr);
  }
  if (!refused.empty() && !s.refusalShown) {
    s.refusalShown = true;
    Guard([&refused] { throw EPlatformError(refused); });
  }
  if (!s.last && s.running && s.events.Paint) ToCore([&] { s.events.Paint(); });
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

// WM_GETDPISCALEDSIZE: about to move onto a monitor of another density, the
// window's size there is the game's at that density's whole factor, not the
// old size scaled. While the window is dragged, that monitor is the one
// under the pointer. False where there is nothing to answer.
bool AnswerScaledSize(HWND window, WPARAM wParam, LPARAM lParam) {
  TWin32& s = State();
  const UINT dpi = static_cast<UINT>(wParam);
  auto* size = reinterpret_cast<SIZE*>(lParam);
  if (!dpi || !size) return false;
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  POINT pointer{};
  if (GetKeyState(VK_LBUTTON) < 0 && GetCursorPos(&pointer))
    monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST);
  s.askedDpi = dpi;
  s.askedFactor = FactorFor(dpi, WorkArea(monitor));
  *size =
      OuterSize(s.wanted.ClientWidth * s.askedFactor, s.wanted.ClientHeight * s.askedFactor, dpi);
  return true;
}

// WM_DPICHANGED: the suggested rectangle comes from the size answered above:
// taken as it is, since moving the window again would make it bounce
// between the two monitors, and with the factor answered, which the
// rectangle's own monitor may not agree with. Without an answer for this
// density, the rectangle's monitor decides.
void DpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
  TWin32& s = State();
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  const UINT dpi = HIWORD(wParam) ? HIWORD(wParam) : 96;
  if (suggested) {
    s.factor = s.askedDpi == dpi
                   ? s.askedFactor
                   : FactorFor(dpi, WorkArea(MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST)));
    SetWindowPos(window, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
  s.askedDpi = 0;
  SetIcons(window, dpi);
  InvalidateRect(window, nullptr, FALSE);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWin32& s = State();
  switch (message) {
    case WM_KEYDOWN:
      KeyDown(window, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      KeyDown(window, wParam);
      break;
    case WM_SYSCHAR:
    case WM_SYSCOMMAND:
      if (SystemKeyKept(message, wParam, lParam)) return 0;
      break;
    case WM_ERASEBKGND:
      // WM_PAINT covers every pixel; erasing first would flash.
      return 1;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_TIMER:
      if (wParam != kRepaintTimer) break;
      KillTimer(window, kRepaintTimer);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:  // not to DefWindowProc: no context menu
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_CAPTURECHANGED:
      PointerMessage(window, message, wParam, lParam);
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) PressLost(window);
      break;
    case WM_GETDPISCALEDSIZE:
      if (AnswerScaledSize(window, wParam, lParam)) return TRUE;
      break;
    case WM_DPICHANGED:
      DpiChanged(window, wParam, lParam);
      return 0;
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
  // First of all: a second copy opens nothing.
  if (!s.runningMutex) s.runningMutex = TakeRunningMutex();
  s.getDpiForWindow = win32::User32EntryPoint<decltype(::GetDpiForWindow)>("GetDpiForWindow");
  s.adjustForDpi =
      win32::User32EntryPoint<decltype(::AdjustWindowRectExForDpi)>("AdjustWindowRectExForDpi");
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
  const win32::TWindowDC screen(nullptr);
  if (!screen) throw EPlatformError("cannot reach the desktop: " + LastErrorText(GetLastError()));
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
  s.refusalShown = false;
  if (!s.window || !IsWindowVisible(s.window) || IsIconic(s.window)) return;
  const win32::TWindowDC dc(s.window);
  if (!dc) throw EPlatformError("cannot draw into the window: " + LastErrorText(GetLastError()));
  ShowFrame(s.window, dc.Get());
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

namespace {
// A box's title and text as wide strings; text that is not UTF-8 shows as
// `broken` rather than failing the box.
struct TWideBox {
  std::wstring Title, Text;
};
TWideBox WidenBox(const std::string& title, const std::string& text, const wchar_t* broken) {
  TWideBox box;
  try {
    box.Title = win32::Widen(title);
    box.Text = win32::Widen(text);
  } catch (const std::exception&) {
    box.Text = broken;
  }
  return box;
}

// A box is owned by the game's window while it is shown; before it is, or
// after, the box stands alone.
HWND BoxOwner() {
  const TWin32& s = State();
  return s.window && IsWindowVisible(s.window) ? s.window : nullptr;
}
}  // namespace

void ShowMessage(const std::string& title, const std::string& text) {
  const TWideBox box = WidenBox(title, text, L"(the message is not valid UTF-8)");
  HWND owner = BoxOwner();
  MessageBoxW(owner, box.Text.c_str(), box.Title.c_str(),
              MB_OK | MB_ICONERROR | (owner ? 0 : MB_SETFOREGROUND));
}

void ShowHelp(const std::string& title, const std::string& text) {
  const TWideBox box = WidenBox(title, text, L"(the text is not valid UTF-8)");
  HWND owner = BoxOwner();
  win32::ShowHelpBox(owner, box.Title, box.Text, State().helpFonts, owner ? WindowDpi(owner) : 96);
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
