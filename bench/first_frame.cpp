// Starts a program on the current X display and measures the time from its
// start until its first frame is visible in the X server, and its peak
// resident memory.
//
//   tv_first_frame EXPECTED MAPS_OUT PROGRAM [ARGS...]
//
// EXPECTED is the frame the program is meant to show first: a frame of raw
// 0x00RRGGBB words, row by row. The frame counts as visible once the server
// holds exactly those pixels in the program's window: the window's mapping is
// waited for through the server's MapNotify, then its contents are read back
// (MIT-SHM when the server has it) every 100 microseconds until they match.
// A window that is mapped but not drawn yet, or drawn only in part, does not
// count. 200 ms after the frame the program's peak resident set (VmHWM) is
// read and its memory map, with the resident size of every mapping (smaps),
// copied to MAPS_OUT (unless that is "-"); then it is sent SIGTERM.
//
// Prints one line: first_frame_ms=... mapped_ms=... peak_rss_kib=...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The game's frame size, from view/facts.h through the build.
constexpr int kWidth = TV_FRAME_WIDTH;
constexpr int kHeight = TV_FRAME_HEIGHT;
constexpr double kTimeoutMs = 10000;

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int xErrors = 0;
int CountError(Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

bool LoadFrame(const char* path, std::vector<std::uint32_t>& frame) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (bytes.size() != static_cast<std::size_t>(kWidth) * kHeight * 4) return false;
  frame.resize(static_cast<std::size_t>(kWidth) * kHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    frame[i] =
        bytes[4 * i] | bytes[4 * i + 1] << 8 | static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16;
  }
  return true;
}

// Reads the window's contents back from the server.
class TGrabber {
 public:
  explicit TGrabber(Display* d) : d_(d) {
    const int screen = DefaultScreen(d);
    if (XShmQueryExtension(d)) {
      image_ = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap,
                               nullptr, &shm_, kWidth, kHeight);
      if (image_) {
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * kHeight,
                            IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(d, &shm_);
        XSync(d, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        shared_ = true;
      }
    }
  }
  ~TGrabber() {
    if (!image_) return;
    if (shared_) {
      XShmDetach(d_, &shm_);
      XSync(d_, False);
      shmdt(shm_.shmaddr);
      image_->data = nullptr;
    }
    XDestroyImage(image_);
  }

  // Pixels differing from `want`, or -1 when the window could not be read.
  long Differences(Window w, const std::vector<std::uint32_t>& want) {
    const int errorsBefore = xErrors;
    if (shared_) {
      if (!XShmGetImage(d_, w, image_, 0, 0, AllPlanes) || xErrors != errorsBefore) return -1;
    } else {
      if (image_) XDestroyImage(image_);
      image_ = XGetImage(d_, w, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
      if (!image_ || xErrors != errorsBefore) return -1;
    }
    const bool plain = image_->bits_per_pixel == 32 && image_->byte_order == LSBFirst &&
                       image_->red_mask == 0xFF0000 && image_->green_mask == 0xFF00 &&
                       image_->blue_mask == 0xFF;
    long differ = 0;
    for (int y = 0; y < kHeight; ++y) {
      const char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
      for (int x = 0; x < kWidth; ++x) {
        std::uint32_t p;
        if (plain) {
          std::memcpy(&p, row + 4 * x, 4);
        } else {
          const unsigned long v = XGetPixel(image_, x, y);
          p = static_cast<std::uint32_t>(v);
        }
        differ += (p & 0xFFFFFF) != want[static_cast<std::size_t>(y) * kWidth + x];
      }
    }
    return differ;
  }

 private:
  Display* d_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shared_ = false;
};

long PeakRssKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void CopyMaps(pid_t pid, const char* out) {
  if (std::strcmp(out, "-") == 0) return;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/smaps");
  std::ofstream copy(out);
  copy << maps.rdbuf();
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tv_first_frame EXPECTED MAPS_OUT PROGRAM [ARGS...]\n");
    return 2;
  }
  std::vector<std::uint32_t> expected;
  if (!LoadFrame(argv[1], expected)) {
    std::fprintf(stderr, "tv_first_frame: %s is not a %dx%d frame\n", argv[1], kWidth, kHeight);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "tv_first_frame: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(CountError);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  auto grab = std::make_unique<TGrabber>(d);
  XSync(d, True);

  pid_t pid = 0;
  const double start = NowMs();
  if (posix_spawnp(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
    std::perror(argv[3]);
    return 2;
  }

  // The program's window, once the server has mapped it.
  Window window = 0;
  double mapped = 0;
  std::string otherSizes;
  while (!window) {
    const bool gone = Exited(pid);
    if (gone || NowMs() - start > kTimeoutMs) {
      std::fprintf(stderr, "tv_first_frame: no %dx%d window was mapped%s%s\n", kWidth, kHeight,
                   otherSizes.c_str(), gone ? " before the program ended" : "");
      if (!gone) Stop(pid);
      return 1;
    }
    if (!XPending(d)) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 1);
      continue;
    }
    XEvent ev;
    XNextEvent(d, &ev);
    if (ev.type != MapNotify) continue;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, ev.xmap.window, &a)) continue;
    if (a.width == kWidth && a.height == kHeight) {
      window = ev.xmap.window;
      mapped = NowMs();
    } else {
      otherSizes += " (one of " + std::to_string(a.width) + "x" + std::to_string(a.height) + ")";
    }
  }

  long differ = -1;
  double shown = 0;
  for (;;) {
    differ = grab->Differences(window, expected);
    if (differ == 0) {
      shown = NowMs();
      break;
    }
    const bool gone = Exited(pid);
    if (gone || NowMs() - start > kTimeoutMs) {
      std::fprintf(stderr,
                   "tv_first_frame: the expected frame never appeared (%ld pixels differ)\n",
                   differ);
      if (!gone) Stop(pid);
      return 1;
    }
    usleep(100);
  }

  usleep(200000);
  const long peak = PeakRssKib(pid);
  CopyMaps(pid, argv[2]);
  Stop(pid);
  grab.reset();
  XCloseDisplay(d);
  std::printf("first_frame_ms=%.3f mapped_ms=%.3f peak_rss_kib=%ld\n", shown - start,
              mapped - start, peak);
  return 0;
}
