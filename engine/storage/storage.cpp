#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "engine/storage/resources.h"

namespace engine {

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return false;
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (data.size() > maxBytes) {
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  out = std::move(data);
  return true;
}

namespace {

bool writeAll(int fd, const std::string& content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void syncDirectoryOf(const std::string& path) {
  std::string directory = std::filesystem::path(path).parent_path().string();
  if (directory.empty()) directory = ".";
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& content) {
  // One fixed temporary name per target: a write cut off by a crash leaves at most this one file,
  // which the next write replaces.
  std::string temporary = path + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncDirectoryOf(path);
  return true;
}

bool makeDirectories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

std::string withImageSuffix(const std::string& name, const std::string& suffix) {
  if (suffix.empty()) return name;
  std::size_t slash = name.find_last_of('/');
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

std::string Resources::find(const std::string& resourceName) const {
  if (resourceName.empty()) return {};
  std::string path = joinPath(directory_, resourceName);
  return fileExists(path) ? path : std::string();
}

std::string Resources::findImage(const std::string& resourceName, const std::string& suffix) const {
  if (!suffix.empty()) {
    // Prefer the exact variant, then a smaller one, then the base file.
    for (const std::string& candidate : {suffix, std::string(suffix == "@4x" ? "@2x" : "")}) {
      if (candidate.empty()) break;
      std::string path = find(withImageSuffix(resourceName, candidate));
      if (!path.empty()) return path;
    }
  }
  return find(resourceName);
}

bool Resources::read(const std::string& resourceName, std::string& out) const {
  std::string path = find(resourceName);
  return !path.empty() && readWholeFile(path, out);
}

std::optional<Json> parseJson(const std::string& text) {
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<Json> parseJsonObject(const std::string& text) {
  auto value = parseJson(text);
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

std::string encodeJson(const Json& value) {
  // Replacement of invalid UTF-8 keeps a save from throwing on a damaged string.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
