/*
 * Runs the tool as a separate process and checks its exit status and text.
 */
#include <gtest/gtest.h>

#include "tests/support/paths.h"

TEST(ZytTool, VersionHelpAndUnknownCommand) {
  std::string out;
  EXPECT_EQ(RunCommand(ToolPath() + " --version", &out), 0);
  // Searching backwards from 0 makes this a prefix test.
  EXPECT_EQ(out.rfind("zyt ", 0), 0u);
  out.clear();
  EXPECT_EQ(RunCommand(ToolPath() + " --help", &out), 0);
  EXPECT_NE(out.find("zyt list ARCHIVE"), std::string::npos);
  EXPECT_NE(RunCommand(ToolPath() + " frobnicate 2>/dev/null"), 0);
}
