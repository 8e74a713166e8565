// Counts what the X server was asked to show, the way a compositor follows it: XDamage on the root
// window (which covers every window on it) reports when the screen has damage, and each report's
// damage is taken off as one region, whose area and rectangles are counted, over a span, printed as
// one JSON object. Under a private Xvfb with one program on it, that is what the program's window
// updated. (Asking for every raw rectangle instead would make the server send an event per
// rectangle and so charge the watcher's cost to the window.)
//
//   bench_window_damage SECONDS
//
// Runs on the display in DISPLAY; the span starts once the damage object is made.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bench_window_damage: cannot open the display\n");
    return 1;
  }
  int eventBase = 0, errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "bench_window_damage: the display has no DAMAGE extension\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const Damage damage = XDamageCreate(display, root, XDamageReportNonEmpty);
  const XserverRegion region = XFixesCreateRegion(display, nullptr, 0);
  XDamageSubtract(display, damage, None, None);
  XSync(display, False);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::uint64_t updates = 0, rects = 0;
  std::int64_t area = 0;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (true) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != eventBase + XDamageNotify) continue;
      ++updates;
      XDamageSubtract(display, damage, None, region);
      int count = 0;
      XRectangle* parts = XFixesFetchRegion(display, region, &count);
      for (int i = 0; i < count; ++i) area += static_cast<std::int64_t>(parts[i].width) * parts[i].height;
      rects += static_cast<std::uint64_t>(count);
      if (parts) XFree(parts);
    }
    const auto now = Clock::now();
    if (now >= end) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    poll(&connection, 1, static_cast<int>(left) + 1);
  }
  const double span = std::chrono::duration<double>(Clock::now() - start).count();
  const Screen* screen = DefaultScreenOfDisplay(display);
  std::printf("{\"seconds\": %.3f, \"updates\": %llu, \"rects\": %llu, \"area\": %lld, \"screen_pixels\": %lld}\n",
              span, static_cast<unsigned long long>(updates), static_cast<unsigned long long>(rects),
              static_cast<long long>(area), static_cast<long long>(screen->width) * screen->height);
  XFixesDestroyRegion(display, region);
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return 0;
}
