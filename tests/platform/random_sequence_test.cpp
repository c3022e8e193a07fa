// The render device's fixed random sequence takes effect: a module that draws random volume
// variations renders the same samples in every process that fixes the sequence, and other
// samples in processes that leave the C++ library's device alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sound_random.h"
#include "tests/support/modules.h"
#include "tests/support/paths.h"

namespace {

std::string RenderInOwnProcess(const char* mode) {
  std::string hash;
  EXPECT_EQ(
      RunCommand(std::string("'") + ZYT_RANDOM_RENDER_PATH + "' " + mode + " '" + SorcererIt + "'",
                 &hash),
      0)
      << mode;
  EXPECT_EQ(hash.size(), 17u) << hash;
  return hash;
}

TEST(RandomSequence, FixedRendersRepeatAndFreeOnesVary) {
  std::string fixed = RenderInOwnProcess("fixed");
  EXPECT_EQ(RenderInOwnProcess("fixed"), fixed);
  EXPECT_EQ(RenderInOwnProcess("fixed"), fixed);

  std::set<std::string> free;
  for (int run = 0; run < 3; ++run) free.insert(RenderInOwnProcess("free"));
  EXPECT_EQ(free.size(), 3u) << "the module's random variations did not vary";
  EXPECT_EQ(free.count(fixed), 0u);
}

// Switching it on checks that the device now draws the sequence (a build whose device does
// not would fail here, and every rendered run with it).
TEST(RandomSequence, SwitchingOnReportsTheSequenceFixed) {
  EXPECT_TRUE(SoundFixRandomSequence());
  EXPECT_TRUE(SoundFixRandomSequence());
}

}  // namespace
