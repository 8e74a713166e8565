/*
 * Empties the page's queue of replaced documents into strings, one size query and one copy per
 * entry.
 */
#include "engine/backend/web/replaced_documents.h"

#include <cstdint>

#include "engine/backend/web/js_glue.h"

namespace engine {

std::vector<ReplacedDocument> takeReplacedDocuments() {
  std::vector<ReplacedDocument> taken;
  std::int32_t sizes[2] = {0, 0};
  while (flindle_web_replaced_document_sizes(sizes) == 1) {
    ReplacedDocument document;
    // The take call is given no lengths, so both strings must already have their full sizes.
    document.path.resize(static_cast<std::size_t>(sizes[0]));
    document.synced.resize(static_cast<std::size_t>(sizes[1]));
    // Also removes the entry, without which the loop would never end.
    flindle_web_take_replaced_document(document.path.data(), reinterpret_cast<std::uint8_t*>(document.synced.data()));
    taken.push_back(std::move(document));
  }
  return taken;
}

}  // namespace engine
