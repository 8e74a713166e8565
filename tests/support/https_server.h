#pragma once
// A real HTTPS server on 127.0.0.1 for network tests. At start it makes a throwaway CA and a
// certificate for 127.0.0.1 with openssl in its own temporary folder, then runs https_server.py
// (Python's http.server with ssl) on a free port. Files put under root() are served at the same
// path; routes() overrides a path's status or body, or makes it hang. The server stops when this
// object goes, or on its own after two minutes.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/json.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

enum class Certificate { SignedByTestCA, SignedByAnotherCA };

class HttpsServer {
 public:
  explicit HttpsServer(Certificate certificate = Certificate::SignedByTestCA) {
    std::filesystem::create_directories(root());
    if (!makeCertificates(certificate)) return;
    start();
  }
  ~HttpsServer() {
    if (toServer_ >= 0) ::close(toServer_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  bool isRunning() const { return port_ > 0; }
  int port() const { return port_; }
  std::string address() const { return "https://127.0.0.1:" + std::to_string(port_); }
  // The CA that signed the test certificate (whichever certificate the server presents).
  std::string caFile() const { return dir_.file("ca.pem"); }
  std::string root() const { return dir_.file("root"); }

  void put(const std::string& path, const std::string& content) const {
    std::filesystem::path file = root() + path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  // Status and body overrides: {"/path": {"status": 500, "body": "…", "hang": true, "truncate": true}}.
  void setRoutes(const engine::Json& routes) const { std::ofstream(root() + "/routes.json") << routes.dump(); }
  // The paths asked for so far, one a line.
  std::string requests() const {
    std::ifstream in(root() + "/requests.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  bool run(const std::string& command) const { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

  bool makeCertificates(Certificate certificate) {
    std::string d = dir_.path();
    std::string subject = "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost";
    auto makeCA = [&](const std::string& name) {
      return run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Flindle-Test-" + name + " -keyout " + d +
                 "/" + name + ".key -out " + d + "/" + name + ".pem");
    };
    std::string signer = certificate == Certificate::SignedByTestCA ? "ca" : "other";
    if (!makeCA("ca") || (signer == "other" && !makeCA("other"))) return false;
    std::string ext = d + "/ext.cnf";
    std::ofstream(ext) << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    return run("openssl req -newkey rsa:2048 -nodes " + subject + " -keyout " + d + "/server.key -out " + d +
               "/server.csr") &&
           run("openssl x509 -req -days 2 -in " + d + "/server.csr -CA " + d + "/" + signer + ".pem -CAkey " + d + "/" +
               signer + ".key -CAcreateserial -extfile " + ext + " -out " + d + "/server.pem");
  }

  void start() {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    std::string script = std::string(FLINDLE_SOURCE_DIR) + "/tests/support/https_server.py";
    std::string rootDir = root(), cert = dir_.file("server.pem"), key = dir_.file("server.key");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::execlp("python3", "python3", script.c_str(), "--root", rootDir.c_str(), "--cert", cert.c_str(), "--key",
               key.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toServer_ = in[1];
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    port_ = std::atoi(line.c_str());
  }

  TempDir dir_;
  pid_t pid_ = -1;
  int toServer_ = -1;
  int port_ = 0;
};

// A loopback port nothing listens on: bound, read and closed again.
inline int closedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace testing_support
