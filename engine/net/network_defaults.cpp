/*
 * The server and CA file come from macros a build may define, with fallbacks here.
 */
#include "engine/net/network_options.h"

#ifndef FLINDLE_DEFAULT_SERVER
#define FLINDLE_DEFAULT_SERVER ""
#endif
#ifndef FLINDLE_DEFAULT_CA_FILE
#define FLINDLE_DEFAULT_CA_FILE ""
#endif

namespace engine {

NetworkOptions builtInNetworkOptions() {
  NetworkOptions options;
  options.server = FLINDLE_DEFAULT_SERVER;
  options.caFile = FLINDLE_DEFAULT_CA_FILE;
  // Overrides the struct's default, so deliver() does not block.
  options.waitForReplies = false;
  return options;
}

}  // namespace engine
