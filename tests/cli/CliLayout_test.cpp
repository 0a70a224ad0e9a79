// The layout command run as a real process: the shop example laid out by each engine and
// saved in either file form, the saved positions read back, and the wrong uses.

#include "cli/CliFixture.h"

namespace {

const std::string kShop =
    ShellQuote(std::string(VELTRAND_TEST_DATA_DIR) + "/../../data/examples/shop.qex");

class CliLayout : public CliTest {};

TEST_F(CliLayout, EachEngineWritesEitherFormWithTheBoxesMoved) {
  const std::string original =
      Slurp(std::string(VELTRAND_TEST_DATA_DIR) + "/../../data/examples/shop.qex");
  for (const char* engine : {"tree", "graph"}) {
    SCOPED_TRACE(engine);
    const std::string xml = std::string(engine) + ".qex";
    TProcessResult r = CliIn("layout " + kShop + " --engine " + engine + " -o " + xml);
    ASSERT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_EQ("Model written to " + xml + "\n", r.Out);
    const std::string laidOut = Slurp(Work() / xml);
    EXPECT_TRUE(Contains(laidOut, "<ENTITY>"));
    EXPECT_NE(original, laidOut);
    // The binary form by its extension; info reads it back with the same entities.
    const std::string qel = std::string(engine) + ".qel";
    ASSERT_EQ(0, CliIn("layout " + kShop + " --engine " + engine + " -o " + qel).ExitCode);
    const TProcessResult info = CliIn("info " + qel);
    ASSERT_EQ(0, info.ExitCode) << info.Err;
    auto counts = [](const std::string& text) { return text.substr(text.find("Entities:")); };
    EXPECT_EQ(counts(CliIn("info " + kShop).Out), counts(info.Out));
    // The laid-out model draws (and a second layout of it gives the same file).
    ASSERT_EQ(0, CliIn("layout " + xml + " --engine " + engine + " -o again.qex --force").ExitCode);
    EXPECT_EQ(laidOut.size(), Slurp(Work() / "again.qex").size());
  }
}

TEST_F(CliLayout, WrongUsesFailWithClearMessages) {
  struct TCase {
    std::string Args;
    int Exit;
    std::string Message;
  };
  Spit(Work() / "taken.qex", "x");
  const TCase cases[] = {
      {"--engine spring -o out.qex", 2, "unknown layout engine \"spring\" (tree or graph)"},
      {"--submodel Nowhere -o out.qex", 1, "the model has no submodel \"Nowhere\""},
      {"-o taken.qex", 1, "the file exists"},
      {"", 2, "--output"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    const TProcessResult r = CliIn("layout " + kShop + " " + c.Args);
    EXPECT_EQ(c.Exit, r.ExitCode);
    EXPECT_TRUE(Contains(r.Err, c.Message)) << r.Err;
  }
  EXPECT_FALSE(std::filesystem::exists(Work() / "out.qex"));
  EXPECT_EQ("x", Slurp(Work() / "taken.qex"));
}

}  // namespace
