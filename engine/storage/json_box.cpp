/*
 * Every constructor allocates a value and assignment copies into the existing one, so the pointer
 * is never null.
 */
#include "engine/storage/json_box.h"

#include "engine/storage/json.h"

namespace engine {

JsonBox::JsonBox() : value_(std::make_unique<Json>(Json::object())) {}
JsonBox::JsonBox(Json value) : value_(std::make_unique<Json>(std::move(value))) {}
JsonBox::JsonBox(const JsonBox& other) : value_(std::make_unique<Json>(*other.value_)) {}

JsonBox& JsonBox::operator=(const JsonBox& other) {
  if (this != &other) *value_ = *other.value_;
  return *this;
}

// Defined here because deleting a Json needs its complete type.
JsonBox::~JsonBox() = default;

}  // namespace engine
