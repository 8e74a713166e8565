#pragma once
// Whole-file reads and crash-safe whole-file writes on the real file system.
#include <cstddef>
#include <string>

namespace engine {

// Reads at most maxBytes; false when the file is missing, unreadable or larger.
bool readWholeFile(const std::string& path, std::string& out, std::size_t maxBytes = 64u << 20);
bool fileExists(const std::string& path);
// Writes a temporary file beside the target, flushes it to disk and renames it over the target,
// so the target always holds either its old or its new complete content. False on any failure,
// with the old file untouched.
bool writeFileAtomically(const std::string& path, const std::string& content);
// Creates the directory and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);
std::string joinPath(const std::string& directory, const std::string& name);

}  // namespace engine
