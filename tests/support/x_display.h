#pragma once
// A private X server (Xvfb) for tests of the real window on X11, and what its screen was asked to
// show: XDamage on the root window, taken off as one region on demand, the way a compositor
// follows a screen. The server tells its own display number once it takes clients, so nothing here
// waits on the clock.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class XvfbServer {
 public:
  XvfbServer(int width, int height) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(ready[1]);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    char c;
    while (::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~XvfbServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Empty when the server did not start (Xvfb missing).
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// While it lives, SDL windows of this process open on the display: the X11 video driver, which
// wins over the SDL_VIDEODRIVER the test main sets.
class OnXDisplay {
 public:
  explicit OnXDisplay(const std::string& name) {
    if (const char* old = std::getenv("DISPLAY")) previous_ = old;
    ::setenv("DISPLAY", name.c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  }
  ~OnXDisplay() {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (previous_)
      ::setenv("DISPLAY", previous_->c_str(), 1);
    else
      ::unsetenv("DISPLAY");
  }
  OnXDisplay(const OnXDisplay&) = delete;
  OnXDisplay& operator=(const OnXDisplay&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The screen's damage since the last take, on a connection of its own. A window that presents
// waits for the server (SDL syncs after putting its pixels), so what it presented before is in.
class ScreenDamage {
 public:
  explicit ScreenDamage(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    int eventBase = 0, errorBase = 0;
    if (!display_ || !XDamageQueryExtension(display_, &eventBase, &errorBase)) return;
    damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
    region_ = XFixesCreateRegion(display_, nullptr, 0);
    take();
  }
  ~ScreenDamage() {
    if (!display_) return;
    if (region_) XFixesDestroyRegion(display_, region_);
    if (damage_) XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
  }
  ScreenDamage(const ScreenDamage&) = delete;
  ScreenDamage& operator=(const ScreenDamage&) = delete;

  bool isWatching() const { return damage_ != 0; }
  // What was damaged since the last take (disjoint rectangles), and clears it.
  std::vector<XRectangle> take() {
    std::vector<XRectangle> rects;
    if (!damage_) return rects;
    XDamageSubtract(display_, damage_, None, region_);
    int count = 0;
    XRectangle* parts = XFixesFetchRegion(display_, region_, &count);  // a round trip: the server has caught up
    rects.assign(parts, parts + count);
    if (parts) XFree(parts);
    // Notifications of the damage just taken are of no further use.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
    return rects;
  }
  static std::int64_t areaOf(const std::vector<XRectangle>& rects) {
    std::int64_t area = 0;
    for (const XRectangle& rect : rects) area += std::int64_t{rect.width} * rect.height;
    return area;
  }
  // Whether the rectangles cover all of [x0, x1) x [y0, y1).
  static bool covers(const std::vector<XRectangle>& rects, int x0, int y0, int x1, int y1) {
    std::int64_t inside = 0;
    for (const XRectangle& rect : rects) {
      const int left = std::max(x0, int{rect.x}), right = std::min(x1, rect.x + int{rect.width});
      const int top = std::max(y0, int{rect.y}), bottom = std::min(y1, rect.y + int{rect.height});
      if (left < right && top < bottom) inside += std::int64_t{right - left} * (bottom - top);
    }
    return inside == std::int64_t{x1 - x0} * (y1 - y0);
  }
  // Resizes the top-level window of this title, as a user dragging its edge would.
  void resizeWindow(const std::string& title, int width, int height) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(display_, children[i], &name) && name && title == name)
        XResizeWindow(display_, children[i], width, height);
      if (name) XFree(name);
    }
    if (children) XFree(children);
    XSync(display_, False);
  }

 private:
  Display* display_;
  Damage damage_ = 0;
  XserverRegion region_ = 0;
};

}  // namespace testing_support
