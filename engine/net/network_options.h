#pragma once
// Where requests go and which certificates vouch for the server.
#include <string>

namespace engine {

struct NetworkOptions {
  // Base address request paths are joined to ("https://host[:port]"); empty means offline: every
  // request fails at once without touching the network.
  std::string server;
  // A CA bundle that replaces the system's for verifying the server; empty uses the system's.
  std::string caFile;
  // The test machine waits (in real time, bounded by each request's time-out) for requests in
  // flight and delivers them on the next frame, so network latency never shows in virtual time.
  // The window delivers whatever has finished by each frame instead.
  bool waitForReplies = true;
};

// The server and CA bundle this program was built with.
NetworkOptions builtInNetworkOptions();

}  // namespace engine
