// The resources built into fiveinarow.exe, read from the file as Windows reads
// them: they are lost without a word if the .rc ends up outside the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_resources.h"

namespace {

TEST(ProgramResources, TheVersionIsTheProjects) {
  FileVersion version{};
  ASSERT_TRUE(ReadFileVersion(FIVEINAROW, version)) << "no version resource";
  EXPECT_EQ(version.major, unsigned(FIVE_VERSION_MAJOR));
  EXPECT_EQ(version.minor, unsigned(FIVE_VERSION_MINOR));
  EXPECT_EQ(version.patch, unsigned(FIVE_VERSION_PATCH));
  EXPECT_EQ(ReadVersionText(FIVEINAROW, "FileVersion"), FIVE_VERSION);
  EXPECT_EQ(ReadVersionText(FIVEINAROW, "ProductVersion"), FIVE_VERSION);
  EXPECT_EQ(ReadVersionText(FIVEINAROW, "ProductName"), "Five in a row");
  EXPECT_NE(ReadVersionText(FIVEINAROW, "FileDescription"), "");
}

TEST(ProgramResources, TheManifestAsksForPerMonitorDpiAndNoElevation) {
  const std::string manifest = ReadManifest(FIVEINAROW);
  ASSERT_NE(manifest, "") << "no manifest";
  for (const char* part : {">true/pm</dpiAware>", ">PerMonitorV2, PerMonitor</dpiAwareness>",
                           "level=\"asInvoker\""})
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST(ProgramResources, TheIconHasTheSizesWindowsShows) {
  const std::vector<int> sizes = ReadIconSizes(FIVEINAROW);
  ASSERT_FALSE(sizes.empty()) << "no icon";
  // The title bar and small views, the taskbar, Explorer's larger views.
  for (const int size : {16, 32, 48, 256})
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), size), sizes.end()) << size;
}

}  // namespace
