/*
 * Ties the engine's parts together around one frame counter, one content area and one list of
 * openable link schemes. The backend feeds touches and keys in first, then a step moves the clocks
 * on by 1/60 s in a fixed order. A new screen size replaces the shared area in place before the
 * game hears of it. Links must pass a scheme check to reach the platform.
 */
#include "engine/core/engine.h"

#include "engine/input/event.h"

namespace engine {

// Members are built in the header's order, so area_ is fitted before display_ takes it, and
// display_ stands before alerts_ and videos_ use its overlay. The lambdas keep a reference to
// platform, which must outlive the engine.
Engine::Engine(Platform& platform, EngineOptions options)
    : platform_(platform),
      resources_(options.resourceDirectory, std::move(options.arrivingResources)),
      documents_(options.documentsDirectory),
      safeInsets_(options.safeInsets),
      area_(ContentArea::fit(platform.device().screenPixelWidth, platform.device().screenPixelHeight, 512, 384,
                             safeInsets_)),
      display_(resources_, diagnostics_, area_,
               [&platform](const std::string& file, float size, const std::string& text) {
                 return platform.measureText(file, size, text);
               }),
      mixer_(platform.audio(), resources_, diagnostics_),
      alerts_(display_, display_.overlay()),
      videos_(resources_, display_.overlay()),
      network_(options.network,
               [&platform](HttpClient::Report report) { return platform.newHttpClient(std::move(report)); }) {
  videos_.setDecoderFactory([&platform] { return platform.newVideoDecoder(); });
  input_.setRoots({&display_.root(), &display_.overlay()});
  timers_.reserve(64);
  tweens_.reserve(256);
  frameListeners_.reserve(32);
}

void Engine::step() {
  ++frames_;
  // Multiplied from the frame count, not summed, so rounding does not pile up: frame 90 is at 1500
  // ms.
  nowMs_ = static_cast<double>(frames_) * kFrameMs;
  frameListeners_.run(kFrameMs);
  timers_.advance(nowMs_);
  tweens_.advance(nowMs_);
  videos_.advance(nowMs_, kFrameMs);
  // After the clocks of timers and tweens have moved on, so what a report starts is timed from
  // this frame.
  network_.deliver();
  mixer_.advance(nowMs_);
}

bool Engine::refit(int screenWidth, int screenHeight) {
  const ContentArea fitted =
      ContentArea::fit(screenWidth, screenHeight, area_.contentWidth, area_.contentHeight, safeInsets_);
  // Content size and insets are the same as before, so equal pixel sizes mean an equal area and no
  // event.
  if (fitted.screenWidth == area_.screenWidth && fitted.screenHeight == area_.screenHeight) return false;
  area_ = fitted;  // the display and the drawing read it in place
  alerts_.refit();
  Event event{"resize"};
  event.fields["screenWidth"] = area_.screenWidth;
  event.fields["screenHeight"] = area_.screenHeight;
  events_.dispatch(event);
  return true;
}

bool Engine::touch(const TouchEvent& event) {
  if (alerts_.isShowing()) {
    // An alert is modal for touches: only its buttons answer.
    input_.touch(event);
    return true;
  }
  return input_.touch(event);
}

bool Engine::key(const KeyEvent& event) {
  if (alerts_.isShowing()) return alerts_.key(event);
  return input_.key(event);
}

std::string Engine::urlScheme(const std::string& url) {
  // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  std::string scheme;
  for (char c : url) {
    if (c == ':') return scheme;
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // A digit or sign cannot come first, and a character outside both sets ends the search: "/a:b"
    // has no scheme.
    if (!alpha && !(other && !scheme.empty())) return {};
    scheme += static_cast<char>(alpha && c < 'a' ? c - 'A' + 'a' : c);
  }
  return {};
}

void Engine::allowURLScheme(const std::string& scheme) {
  // The added colon lets urlScheme check and lower-case the name: "Market" becomes "market", while
  // "my app" comes back empty and is ignored.
  std::string lower = urlScheme(scheme + ":");
  if (lower.empty()) return;
  for (const std::string& known : openableSchemes_)
    if (known == lower) return;
  openableSchemes_.push_back(lower);
}

bool Engine::isOpenableURL(const std::string& url) const {
  std::string scheme = urlScheme(url);
  if (scheme.empty()) return false;
  for (const std::string& known : openableSchemes_)
    if (known == scheme) return true;
  return false;
}

void Engine::openURL(const std::string& url) {
  if (url.empty()) return;
  if (!isOpenableURL(url)) {
    std::string shown = url.size() > 80 ? url.substr(0, 80) + "..." : url;
    diagnostics_.log("link not opened (scheme not allowed): " + shown);
    return;
  }
  if (urlObserver_) urlObserver_(url);
  platform_.openURL(url);
}

}  // namespace engine
