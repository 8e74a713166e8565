#pragma once
// Easing curves as pure functions of progress: f(elapsed, duration, start, change).

namespace engine {

enum class Easing { Linear, InExpo, OutExpo };

float ease(Easing easing, double elapsed, double duration, float start, float change);

}  // namespace engine
