// The desktop program's command line.
#include "app/frame/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Each case lists the arguments, then the expected file, print switch, automation switch and
// refusal text. The print switch is accepted with a slash or a dash, in either case. An unknown
// switch and three names are refused, and each refused case expects File to be empty.
TEST(CommandLine, ReadsAModelThePrintSwitchAndRefusals) {
  struct TCase {
    std::vector<std::string> Args;
    std::string File;
    bool Print;
    bool Embedding;
    std::string Error;
  };
  const TCase cases[] = {
      {{}, "", false, false, ""},
      {{"shop.qex"}, "shop.qex", false, false, ""},
      {{"/P", "shop.qex"}, "shop.qex", true, false, ""},
      {{"/p", "shop.qex"}, "shop.qex", true, false, ""},
      {{"-P", "shop.qex"}, "shop.qex", true, false, ""},
      {{"-p", "shop.qex"}, "shop.qex", true, false, ""},
      {{"/x", "shop.qex"}, "", false, false, "Invalid parameters"},
      {{"a.qex", "b.qex", "c.qex"}, "", false, false, "Invalid number of parameters"},
      // The automation switch is never a file.
      {{"-embedding"}, "", false, true, ""},
      {{"-Embedding", "shop.qex"}, "shop.qex", false, true, ""},
  };
  for (const TCase& c : cases) {
    // The trace prints the argument list, so a failing check names the case it came from.
    SCOPED_TRACE(testing::PrintToString(c.Args));
    const TCommandLine line = ParseCommandLine(c.Args);
    EXPECT_EQ(line.File, c.File);
    EXPECT_EQ(line.Print, c.Print);
    EXPECT_EQ(line.Embedding, c.Embedding);
    EXPECT_EQ(line.Error, c.Error);
  }
}

}  // namespace
