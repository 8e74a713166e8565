#pragma once
// A JSON value kept behind a pointer, so a header can hold one by value without parsing
// nlohmann/json: only code that reads or writes the value includes engine/storage/json.h.
#include <memory>

#include "engine/storage/json_fwd.h"

namespace engine {

class JsonBox {
 public:
  JsonBox();            // an empty object
  JsonBox(Json value);  // NOLINT: implicit, so a Json can be stored where a box is kept
  // Copies copy the value; there is no move, so a box always holds one.
  JsonBox(const JsonBox& other);
  JsonBox& operator=(const JsonBox& other);
  ~JsonBox();

  Json& operator*() { return *value_; }
  const Json& operator*() const { return *value_; }
  Json* operator->() { return value_.get(); }
  const Json* operator->() const { return value_.get(); }

 private:
  std::unique_ptr<Json> value_;
};

}  // namespace engine
