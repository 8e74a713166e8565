#include "app/promo/promo_file_names.h"

#include <cctype>

namespace flindle {

bool isSynchronisableFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-' && c != '@' && c != '+') return false;
  // A document from the server must never overwrite the saved record or the kit's own copy.
  return name != "savedData.txt" && name != "promokitSettings.txt";
}

}  // namespace flindle
