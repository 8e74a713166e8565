#include "app/promo/promo_file_names.h"

#include <cctype>

#include "engine/storage/files.h"

namespace flindle {

bool isSynchronisableFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-' && c != '@' && c != '+') return false;
  // A document from the server must never overwrite the saved record or the kit's own copy, nor
  // their temporaries ("savedData.txt.tmp-<pid>-<n>", the older ".tmp") or kept-aside records
  // ("savedData.txt.unread"): nothing named after them, and no temporary name at all.
  for (const char* own : {"savedData.txt", "promokitSettings.txt"})
    if (name.rfind(own, 0) == 0) return false;
  return !engine::isAtomicWriteTemporaryName(name);
}

}  // namespace flindle
