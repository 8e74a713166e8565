/*
 * Gathers the running game's state into one JSON object without changing it. The display's root
 * tree and then its overlay are walked into the same two flat lists, named objects and texts, and
 * the director's state, the cards and the balloons are added beside them.
 */
#include "app/root/state_dump.h"

#include <cmath>

#include "app/game/card_dump.h"
#include "app/root/app.h"
#include "engine/core/engine.h"
#include "engine/display/display.h"
#include "engine/storage/json.h"

namespace flindle {
namespace {

// Rounded so that a dump does not change with float noise between runs.
float rounded(float value, float step) { return std::round(value * step) / step; }

void collectVisible(const engine::Group& group, engine::Json& objects, engine::Json& texts) {
  for (const auto& child : group.children()) {
    // A hidden object ends the walk for its whole subtree. An object that is merely at alpha 0 is
    // still listed.
    if (!child->isVisible) continue;
    engine::Point center = child->contentCenter();
    // An unnamed object is left out of this list, but its text and children still count; a named
    // text lands in both lists.
    if (!child->name.empty()) {
      engine::Json object = engine::Json::object();
      object["name"] = child->name;
      object["id"] = child->id;
      // The second argument sets the decimals: 100 keeps two, so 12.3456 becomes 12.35, and 1000
      // keeps three.
      object["x"] = rounded(center.x, 100);
      object["y"] = rounded(center.y, 100);
      object["alpha"] = rounded(child->alphaInTree(), 1000);
      objects.push_back(object);
    }
    if (child->kind() == engine::ObjectKind::Text) {
      engine::Json text = engine::Json::object();
      text["text"] = static_cast<const engine::Text&>(*child).text();
      text["x"] = rounded(center.x, 100);
      text["y"] = rounded(center.y, 100);
      texts.push_back(text);
    }
    if (child->kind() == engine::ObjectKind::Group)
      collectVisible(static_cast<const engine::Group&>(*child), objects, texts);
  }
}

}  // namespace

engine::Json dumpState(App& app) {
  engine::Json fields = engine::Json::object();
  fields["state"] = app.currentState();
  fields["buttonsActive"] = app.director.inputOpen();
  engine::Json objects = engine::Json::array(), texts = engine::Json::array();
  const engine::Display& display = app.engine().display();
  collectVisible(*display.rootRef(), objects, texts);
  collectVisible(*display.overlayRef(), objects, texts);
  fields["objects"] = std::move(objects);
  fields["texts"] = std::move(texts);
  fields["cards"] = dumpCards(app);
  fields["balloons"] = dumpBalloons(app);
  return fields;
}

}  // namespace flindle
