/*
 * Builds a JSON snapshot of the running game by walking the display tree depth first, then adding
 * the cards and balloons from their own dump functions. The walk fills two flat arrays, so nesting
 * is not kept, only the order of the visit.
 */
#include "engine/backend/web/program/web_dump.h"

#include <cmath>

#include "app/game/card_dump.h"
#include "app/root/app.h"
#include "engine/core/engine.h"
#include "engine/display/display.h"

namespace flindle {
namespace {

// The step is the number of parts per unit: with 100, 12.346 becomes 1234.6, rounds to 1235 and
// comes back as 12.35.
float rounded(float value, float step) { return std::round(value * step) / step; }

// The same fields and rounding as the runner's dump, so a test reads both alike.
void collectVisible(const engine::Group& group, engine::Json& objects, engine::Json& texts) {
  for (const auto& child : group.children()) {
    // Skips the whole subtree, so a visible child of a hidden group is not listed.
    if (!child->isVisible) continue;
    engine::Point center = child->contentCenter();
    if (!child->name.empty()) {
      objects.push_back({{"name", child->name},
                         {"id", child->id},
                         {"x", rounded(center.x, 100)},
                         {"y", rounded(center.y, 100)},
                         {"alpha", rounded(child->alphaInTree(), 1000)}});
    }
    // A text that also has a name appears in both arrays.
    if (child->kind() == engine::ObjectKind::Text)
      texts.push_back({{"text", static_cast<const engine::Text&>(*child).text()},
                       {"x", rounded(center.x, 100)},
                       {"y", rounded(center.y, 100)}});
    if (child->kind() == engine::ObjectKind::Group)
      collectVisible(static_cast<const engine::Group&>(*child), objects, texts);
  }
}

}  // namespace

engine::Json webDump(App& app) {
  engine::Json fields = engine::Json::object();
  fields["state"] = app.currentState();
  fields["buttonsActive"] = app.director.inputOpen();
  engine::Json objects = engine::Json::array(), texts = engine::Json::array();
  const engine::Display& display = app.engine().display();
  // The overlay is walked second, so its entries follow those of the root.
  collectVisible(*display.rootRef(), objects, texts);
  collectVisible(*display.overlayRef(), objects, texts);
  fields["objects"] = std::move(objects);
  fields["texts"] = std::move(texts);
  fields["cards"] = dumpCards(app);
  fields["balloons"] = dumpBalloons(app);
  return fields;
}

}  // namespace flindle
