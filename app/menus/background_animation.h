#pragma once
// The field of ten drifting shapes behind every menu: numbered pictures for the numbers games,
// stars for the picture games. Each shape drifts right to left on one long linear tween and is
// sent round again from the right when it arrives.
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

class MenuServices;

// Shapes closer than this (in x) to one already placed are pushed on by kShapePush.
inline constexpr float kShapeSpacing = 78;
inline constexpr float kShapePush = 150;

// Moves x clear of the given x positions, compared in the order given; each push restarts the
// comparison from the new x with the shapes not yet compared.
float spaceShape(float x, const std::vector<float>& othersInOrder);

class BackgroundAnimation {
 public:
  static constexpr int kShapeCount = 10;
  static constexpr float kShapeBaseSize = 78;

  explicit BackgroundAnimation(MenuServices& app) : app_(app) {}

  // The full-screen picture behind every screen, made once at start-up behind everything else; the
  // field of shapes is kept in front of it.
  void createBg();
  const engine::ImageRef& bg() const { return bg_; }

  // Removes the old field and builds a new one for the current game type.
  void build();
  void repeatBgAnimation(const engine::ImageRef& shape);
  // "Calm motion": the shapes stand still where they are, or drift again once it is switched off.
  void calmChanged();
  bool isCalm() const;
  const engine::GroupRef& group() const { return group_; }
  // The shapes of the field, in the order they were placed.
  const std::vector<engine::ImageRef>& shapes() const { return shapes_; }

 private:
  void reseed();
  void standInView(engine::Image& shape) const;
  // Draws the drift's time, turn, alpha and end point in that order and tweens the shape there;
  // when it arrives it is sent round again.
  void drift(const engine::ImageRef& shape, int minMs, int maxMs, int minEndX, int maxEndX, float size);
  MenuServices& app_;
  engine::ImageRef bg_;
  engine::GroupRef group_;
  std::vector<engine::ImageRef> shapes_;
};

}  // namespace flindle
