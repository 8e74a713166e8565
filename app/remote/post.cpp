/*
 * Builds an event from a name and a JSON record and dispatches it before returning.
 */
#include "app/remote/post.h"

#include "engine/core/engine.h"
#include "engine/input/event.h"

namespace flindle {

void post(engine::Engine& engine, const std::string& name, const nlohmann::ordered_json& fields) {
  engine::Event event{name};
  event.fields["name"] = name;
  // A record that is not an object adds nothing, and its own "name" entry never replaces the
  // event's.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (it.key() != "name") event.fields[it.key()] = it.value();
  if (!event.fields.contains("time")) event.fields["time"] = engine.nowMs();
  engine.events().dispatch(event);
}

void post(engine::Engine& engine, const std::string& name) { post(engine, name, nlohmann::ordered_json::object()); }

}  // namespace flindle
