#pragma once
// The card catalogue: number lists, countable items, pictures and colour groups.

namespace flindle {

class App;

class CardCatalogue {
 public:
  explicit CardCatalogue(App& app) : app_(app) {}
  void loadCards();

 private:
  App& app_;
};

}  // namespace flindle
