#pragma once
// Opens one of the program's own modules (libflindle_*.so), which keep heavy libraries out of the
// process until they are needed. Installed, the modules sit in the library folder's flindle/
// beside the program's bin/; only a program run from inside its build tree falls back to where the
// build put them, so an installed program never picks up a build tree's copy.
#include <string>

namespace engine {

// A dlopen handle (RTLD_NOW | RTLD_LOCAL), or null when the module cannot be opened.
void* openProgramModule(const std::string& fileName);

}  // namespace engine
