// zyt's archive and image commands load no windowing, graphics or sound library: the dynamic
// loader's own account (LD_DEBUG=libs) of the libraries it maps must not name them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/paths.h"

namespace {

// The names of the libraries the loader opened for a zyt command.
std::string LibrariesLoadedFor(const std::string& arguments) {
  std::string out;
  RunCommand(
      "LD_DEBUG=libs " + ToolPath() + " " + arguments + " 2>&1 >/dev/null | grep 'calling init'",
      &out);
  return out;
}

}  // namespace

TEST(ZytLayers, ArchiveCommandsLoadNoGraphicsOrSoundLibrary) {
  const std::string archive = FixturePath("rar/Rar2.rar");
  for (const std::string& arguments :
       std::vector<std::string>{"--version", "list " + archive, "test " + archive}) {
    const std::string libraries = LibrariesLoadedFor(arguments);
    SCOPED_TRACE(arguments + "\n" + libraries);
    EXPECT_NE(libraries.find("libc.so"), std::string::npos);  // the account is there at all
    for (const char* unwanted : {"libSDL2", "libGL", "libopenmpt", "libX11"})
      EXPECT_EQ(libraries.find(unwanted), std::string::npos) << unwanted;
  }
}
