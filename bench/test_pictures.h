#pragma once
// Real PNG pictures for the benchmark scene, written into a resource directory at start-up so the
// software renderer decodes and draws actual files.
#include <string>
#include <vector>

namespace flindle::bench {

// Writes `count` distinct pictures as <resourceDirectory>/Images/Bench/picture<i>.png and returns
// their resource names ("Images/Bench/picture0.png", …); empty when the files could not be written.
std::vector<std::string> writeTestPictures(const std::string& resourceDirectory, int count);

}  // namespace flindle::bench
