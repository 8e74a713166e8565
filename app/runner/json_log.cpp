/*
 * Writes each record as one line and flushes it immediately.
 */
#include "app/runner/json_log.h"

#include <cmath>

namespace flindle {

void JsonLog::write(const char* type, engine::Json fields) {
  engine::Json line = engine::Json::object();
  line["t"] = static_cast<long long>(std::llround(now_()));
  line["type"] = type;
  // Copied last, so a field called "t" or "type" replaces the value above.
  for (auto& [key, value] : fields.items()) line[key] = value;
  out_ << engine::encodeJson(line) << '\n';
  out_.flush();
}

}  // namespace flindle
