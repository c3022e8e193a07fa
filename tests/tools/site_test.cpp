// zyt site: the pack's static site is the browser build's files and the pack's two archives,
// byte for byte; a folder without a pack, a missing browser build or a missing -o is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

const std::vector<std::string> PageFiles = {
    "index.html",
    "page.js",
    "zytpack.js",
    "zytpack.wasm",
    "zyt-audio.worklet.js",
    "libopenmpt.worklet.js",
    "LICENSE.libopenmpt.txt",
    "LICENSE.chiptune3.txt",
};
const std::vector<std::string> Archives = {"iface.dat", "varoroz1.rar"};

// A file whose bytes name it, so a file copied under the wrong name shows.
std::vector<unsigned char> BytesOf(const std::string& name) {
  std::vector<unsigned char> bytes(name.begin(), name.end());
  bytes.push_back(0);
  return bytes;
}

void WriteFiles(const std::string& folder, const std::vector<std::string>& names) {
  std::filesystem::create_directories(folder);
  for (const std::string& name : names)
    ASSERT_TRUE(WriteFileBytes(folder + "/" + name, BytesOf(name)));
}

struct SiteCase {
  const char* name;
  bool packComplete;  // both archives in the pack folder
  bool buildPresent;  // the browser build's files in the --from folder
  bool withOutput;    // -o given
  int status;
  const char* message;  // part of what stderr says
};

class ZytSite : public testing::TestWithParam<SiteCase> {};

TEST_P(ZytSite, WritesThePageAndThePackOrSaysWhyNot) {
  const SiteCase& c = GetParam();
  std::string root = MakeTempDir(std::string("site-") + c.name);
  WriteFiles(root + "/pack", c.packComplete ? Archives : std::vector<std::string>{"iface.dat"});
  if (c.buildPresent) WriteFiles(root + "/build", PageFiles);
  std::string command = ToolPath() + " site " + root + "/pack --from " + root + "/build";
  if (c.withOutput) command += " -o " + root + "/site";
  std::string out;
  EXPECT_EQ(RunCommand(command + " 2>&1", &out), c.status) << out;
  EXPECT_NE(out.find(c.message), std::string::npos) << out;
  if (c.status != 0) return;
  std::vector<std::string> all = PageFiles;
  all.insert(all.end(), Archives.begin(), Archives.end());
  for (const std::string& name : all) {
    EXPECT_EQ(ReadFileBytes(root + "/site/" + name), BytesOf(name)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZytSite,
    testing::Values(SiteCase{"whole", true, true, true, 0, "the pack's site"},
                    SiteCase{"no_pack", false, true, true, 1, "holds no pack"},
                    SiteCase{"no_build", true, false, true, 1, "no browser build"},
                    SiteCase{"no_output", true, true, false, 2, "name the site's folder with -o"}),
    [](const testing::TestParamInfo<SiteCase>& testCase) {
      return std::string(testCase.param.name);
    });

}  // namespace
