#pragma once
// Whole-file reads and crash-safe whole-file writes on the real file system.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Reads at most maxBytes; false when the file is missing, unreadable, larger, or not a regular
// file (a named pipe, a device or a folder in its place is never waited on: it is opened without
// blocking and its type checked before anything is read).
bool readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes = 64u << 20);
bool fileExists(const std::string& path);
// Writes a temporary file beside the target, flushes it to disk and renames it over the target,
// so the target always holds either its old or its new complete content. False on any failure,
// with the old file untouched. Each write creates its own temporary (exclusively, named
// "<target>.tmp-<pid>-<n>") and holds the folder's advisory lock (see FolderLock) from creating it
// to renaming it, so any number of programs may write the same target at once. On failure, error
// (when given) receives the errno of the step that failed.
bool writeFileAtomically(const std::string& path, const std::string& content, int* error = nullptr);
// The same, for a caller that already holds the folder's lock.
bool writeFileAtomicallyLocked(const std::string& path, const std::string& content, int* error = nullptr);
// Why a file could not be written or moved, in words for a note: "the disk is full", "its folder
// is read-only (permission denied)", "a part of its path is not a folder"...
std::string fileErrorWords(int error);
// Whether a name is one of writeFileAtomically's temporaries (or the single ".tmp" of earlier
// versions).
bool isAtomicWriteTemporaryName(const std::string& name);
// Removes the temporaries that killed writes left in the folder. Taken under the folder's lock, so
// a temporary another running program is writing at this moment (it holds the lock until it has
// renamed it) is never touched. Returns how many were removed.
int removeStaleTemporaries(const std::string& directory);

// An exclusive advisory lock (flock) on a folder, held for the object's lifetime and released by
// the kernel when the holder dies. Every program that writes the documents folder takes it around
// each write and each read-modify-write. locked() is false when the folder cannot be opened.
class FolderLock {
 public:
  explicit FolderLock(const std::string& directory);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// What stands at a path: nothing, a regular file, or something else (pipe, folder, device...);
// Unreachable when the path itself cannot be followed (a loop of symbolic links, a folder that may
// not be searched, a name too long), so that nothing can be read or written there either. error
// (when given) receives the errno of an Unreachable path.
enum class PathKind { Missing, Regular, Other, Unreachable };
PathKind pathKind(const std::string& path, int* error = nullptr);
// Renames path to "<path><suffix>", or "<path><suffix>.2", ".3"... whichever is not taken, so an
// earlier kept file is never replaced. The name used, or empty when it could not be moved (error,
// when given, receiving why).
std::string keepAside(const std::string& path, const std::string& suffix, int* error = nullptr);
// Creates the directory and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace engine
