#pragma once
// The runner's output: one JSON object per line, each with the virtual time `t` and a `type`.
#include <functional>
#include <ostream>

#include "engine/storage/json.h"

namespace flindle {

class JsonLog {
 public:
  JsonLog(std::ostream& out, std::function<double()> now) : out_(out), now_(std::move(now)) {}
  void write(const char* type, engine::Json fields = engine::Json::object());

 private:
  std::ostream& out_;
  std::function<double()> now_;
};

}  // namespace flindle
