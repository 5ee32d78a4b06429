#pragma once
// A program's resources as Windows reads them from its file, without running it.
#include <string>
#include <vector>

struct FileVersion {
  unsigned major, minor, patch, build;
};

// The numeric file version; false when the program has no version resource.
bool ReadFileVersion(const std::string& program, FileVersion& version);
// A text of the version resource in US English, such as "ProductName"; empty
// when it has none.
std::string ReadVersionText(const std::string& program, const std::string& name);
// The application manifest (RT_MANIFEST, resource 1); empty when it has none.
std::string ReadManifest(const std::string& program);
// The sizes of the images in icon group 1, the program's own icon; empty when
// it has none.
std::vector<int> ReadIconSizes(const std::string& program);
