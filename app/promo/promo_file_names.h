#pragma once
// Which file names from the server may be written into the documents directory.
#include <string>

namespace flindle {

// A plain file name (letters, digits, "._-@+", no directory parts, no leading dot, so never "..")
// that is not one of the program's own files or their temporaries.
bool isSynchronisableFileName(const std::string& name);

}  // namespace flindle
