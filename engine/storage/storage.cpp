/*
 * Reads and replaces whole files, clears up after interrupted writes, resolves resource names and
 * parses JSON under a depth limit. A save through writeFileAtomically takes the folder's lock,
 * fills a uniquely named temporary beside the target, flushes it and renames it over the target.
 * removeStaleTemporaries takes the same lock, so it cannot delete a temporary that a lock-holding
 * writer is still filling. writeFileAtomicallyLocked takes no lock itself, so its caller has to
 * hold one for this to work.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <random>
#include <vector>

#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "engine/storage/resources.h"

namespace engine {

// An empty directory gives the bare name, which the system resolves against the working directory.
// A trailing slash is not doubled: "/a/" and "b" give "/a/b".
std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// stat follows symbolic links, so a link to a regular file counts here, while pathKind, which uses
// lstat, calls the same link Other.
bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// out is assigned only once the whole file has been read, so on false the caller's string is
// unchanged.
bool readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes) {
  // O_NONBLOCK: opening a named pipe with no writer must not wait. Regular files ignore it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  // The checks are made on the open descriptor, not on the path, so the file checked is the file
  // read even if the name is changed in between.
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
    // The file may have grown since fstat, so the limit is checked again after each chunk.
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

// write may take fewer bytes than it was given, so this goes on from where the last call stopped.
// Empty content succeeds without a call.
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

// A rename is a change to the folder, so the folder must be flushed too before the new name is
// sure to survive a power cut. Failure is ignored: the file is already in place by then.
void syncDirectoryOf(const std::string& path) {
  std::string directory = std::filesystem::path(path).parent_path().string();
  if (directory.empty()) directory = ".";
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

static std::string directoryOf(const std::string& path) {
  std::string directory = std::filesystem::path(path).parent_path().string();
  return directory.empty() ? std::string(".") : directory;
}

static constexpr const char kTemporaryMark[] = ".tmp-";

static bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Must match the names that writeFileAtomicallyLocked makes. For "save.json.tmp-412-7" the text
// after the mark is "412-7", and both sides of its dash are digits, so it matches;
// "save.json.tmp-old" does not. A name with nothing before the mark is refused.
bool isAtomicWriteTemporaryName(const std::string& name) {
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;  // earlier versions
  std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return false;
  // sizeof counts the terminating zero of the array, hence the minus one.
  std::string rest = name.substr(mark + sizeof kTemporaryMark - 1);
  std::size_t dash = rest.find('-');
  return dash != std::string::npos && allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

// Waits as long as it takes for an exclusive lock on the folder itself, so no lock file is needed.
// If the folder cannot be opened or locked, fd_ stays negative and the destructor has nothing to
// release.
FolderLock::FolderLock(const std::string& directory) {
  fd_ = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

// Deletes nothing unless the lock is held. Returns how many files were really removed.
int removeStaleTemporaries(const std::string& directory) {
  FolderLock lock(directory);
  if (!lock.locked()) return 0;
  DIR* folder = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!folder) return 0;
  // Names are gathered first and deleted after closedir, so the folder does not change while it is
  // being listed.
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    // Links and folders are left alone even when their names match.
    if (isAtomicWriteTemporaryName(name) && pathKind(joinPath(directory, name)) == PathKind::Regular)
      stale.push_back(name);
  }
  ::closedir(folder);
  int removed = 0;
  for (const std::string& name : stale)
    if (::unlink(joinPath(directory, name).c_str()) == 0) ++removed;
  return removed;
}

// The temporary lies in the target's folder, hence on the same file system, where rename swaps the
// name in one step: a reader sees the old content or the new, not a mixture. On failure the target
// keeps its old content and error, if given, receives the errno value.
bool writeFileAtomicallyLocked(const std::string& path, const std::string& content, int* error) {
  // The process id keeps the names of running processes apart, and this counter does so for
  // threads and repeated saves within one.
  static std::atomic<unsigned long> sequence{0};
  auto fail = [error](int why) {
    if (error) *error = why;
    return false;
  };
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(++sequence);
    // O_EXCL refuses a name that already exists, such as one left by a dead process with the same
    // id. The next attempt then has a new number; other errors end the loop at once.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno != EEXIST) return fail(errno);
  }
  if (fd < 0) return fail(EEXIST);
  int why = 0;
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  // errno is saved straight away because the close and unlink below may overwrite it.
  if (!ok) why = errno;
  // close can still report a write error, but it must not replace an earlier cause.
  if (::close(fd) != 0 && ok) {
    why = errno;
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    why = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(why);
  }
  syncDirectoryOf(path);
  return true;
}

bool writeFileAtomically(const std::string& path, const std::string& content, int* error) {
  // Held until the function returns, so it covers the rename and the folder flush as well.
  FolderLock lock(directoryOf(path));
  return writeFileAtomicallyLocked(path, content, error);
}

std::string fileErrorWords(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "its folder is read-only (permission denied)";
    case EROFS: return "its folder is on a read-only file system";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file would be larger than this process may write";
    case ENOTDIR: return "a part of its path is not a folder";
    case ELOOP: return "its path runs in a loop of symbolic links";
    case ENOENT: return "its folder does not exist";
    case ENAMETOOLONG: return "its path is too long";
    case EISDIR: return "a folder stands in its place";
    case EIO: return "the disk reported an input/output error";
    default: return std::error_code(error, std::generic_category()).message();
  }
}

// Looks at the path itself without following a final link. Missing includes the case where a
// parent is not a folder, since nothing can exist there. error is written only for Unreachable.
PathKind pathKind(const std::string& path, int* error) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return PathKind::Missing;
    if (errno == ELOOP || errno == EACCES || errno == ENAMETOOLONG) {
      if (error) *error = errno;
      return PathKind::Unreachable;
    }
    return PathKind::Other;
  }
  return S_ISREG(info.st_mode) ? PathKind::Regular : PathKind::Other;
}

// Renames the file to the first free name and returns that name, or empty on failure. With the
// suffix ".bad", "save.json" becomes "save.json.bad", then "save.json.bad.2" and so on up to
// ".999".
std::string keepAside(const std::string& path, const std::string& suffix, int* error) {
  for (int n = 1; n < 1000; ++n) {
    std::string kept = path + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
    // rename would silently replace an existing file, so whatever is not plainly Missing counts as
    // taken.
    if (pathKind(kept) != PathKind::Missing) continue;
    if (::rename(path.c_str(), kept.c_str()) == 0) {
      syncDirectoryOf(path);
      return kept;
    }
    if (error) *error = errno;
    return {};
  }
  if (error) *error = EEXIST;
  return {};
}

bool makeDirectories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories returns false when the folder was already there, so the answer comes from
  // looking at the result.
  return std::filesystem::is_directory(path, error);
}

std::string withImageSuffix(const std::string& name, const std::string& suffix) {
  if (suffix.empty()) return name;
  std::size_t slash = name.find_last_of('/');
  std::size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a folder, not to an extension: "v1.2/logo" with "@2x"
  // gives "v1.2/logo@2x".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

std::string Resources::find(const std::string& resourceName) const {
  if (resourceName.empty()) return {};
  std::string path = joinPath(directory_, resourceName);
  return fileExists(path) ? path : std::string();
}

std::string Resources::findImage(const std::string& resourceName, const std::string& suffix) const {
  // The exact variant, then smaller ones, then larger ones: a site may ship one scale only.
  static const std::vector<std::string> kFromLarge = {"@4x", "@2x", ""}, kFromMiddle = {"@2x", "", "@4x"},
                                        kFromBase = {"", "@2x", "@4x"};
  // A suffix other than "@4x" or "@2x" is searched in the base order and is not itself tried.
  const auto& order = suffix == "@4x" ? kFromLarge : suffix == "@2x" ? kFromMiddle : kFromBase;
  for (const std::string& candidate : order) {
    std::string path = find(withImageSuffix(resourceName, candidate));
    if (!path.empty()) return path;
  }
  return {};
}

bool Resources::read(const std::string& resourceName, std::string& out, std::size_t maxBytes) const {
  std::string path = find(resourceName);
  return !path.empty() && readWholeFile(path, out, maxBytes);
}

// Finds the deepest nesting in one pass without recursion: "[[1],[2]]" gives 2. It stops as soon
// as the limit is passed, so a result above the limit means only "too deep".
std::size_t jsonNesting(const std::string& text, std::size_t limit) {
  // Brackets inside strings do not count; for valid JSON the rest are exactly its containers.
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The test for depth above zero keeps a stray closing bracket from wrapping the unsigned
      // count.
      --depth;
    }
  }
  return deepest;
}

std::optional<Json> parseJson(const std::string& text, std::size_t maxDepth) {
  // Checked before parsing, so text that is too deep is refused before a tree is built from it.
  if (jsonNesting(text, maxDepth) > maxDepth) return std::nullopt;
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Valid JSON of another kind, such as "[1]" or "3", also gives nullopt.
std::optional<Json> parseJsonObject(const std::string& text, std::size_t maxDepth) {
  auto value = parseJson(text, maxDepth);
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

std::string encodeJson(const Json& value) {
  // Replacement of invalid UTF-8 keeps a save from throwing on a damaged string.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
