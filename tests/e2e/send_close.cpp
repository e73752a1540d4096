// Asks an X window to close the way a window manager's close button does:
// a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. The test display
// runs no window manager, and xdotool has no command that sends this.
//   tv_e2e_send_close WINDOW_ID     (decimal or 0x hex; DISPLAY names the server)
// Exit 0: sent; 1: the window does not take WM_DELETE_WINDOW or is gone;
// 2: bad arguments or no display.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool badWindow = false;

int OnXError(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) badWindow = true;
  return 0;
}

bool TakesDelete(Display* display, Window window, Atom deleteWindow) {
  Atom* protocols = nullptr;
  int count = 0;
  if (!XGetWMProtocols(display, window, &protocols, &count)) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteWindow;
  XFree(protocols);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tv_e2e_send_close WINDOW_ID\n");
    return 2;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long id = std::strtoul(argv[1], &end, 0);
  if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
    std::fprintf(stderr, "tv_e2e_send_close: not a window id: %s\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "tv_e2e_send_close: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(OnXError);
  const Window window = static_cast<Window>(id);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  int status = 0;
  if (!TakesDelete(display, window, deleteWindow)) {
    std::fprintf(stderr, "tv_e2e_send_close: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
    status = 1;
  } else {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    if (badWindow) {
      std::fprintf(stderr, "tv_e2e_send_close: window %s is gone\n", argv[1]);
      status = 1;
    }
  }
  XCloseDisplay(display);
  return status;
}
