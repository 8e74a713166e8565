#pragma once
// The title's promotion button.

namespace flindle {

class App;

class PromoButton {
 public:
  explicit PromoButton(App& app) : app_(app) {}
  void updatePromo();

 private:
  App& app_;
};

}  // namespace flindle
