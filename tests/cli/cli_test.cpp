#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own settings folder, so nothing is read from or written to the
// user's own configuration.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir = fs::temp_directory_path() /
            ("veltrand-cli-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir / "home");
  }
  void TearDown() override { fs::remove_all(m_Dir); }

  TProcessResult Cli(const std::string& args) {
    // HOME points into the test folder: anything written outside --config-home shows.
    return RunProcess("env HOME=" + ShellQuote((m_Dir / "home").string()) +
                      " XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_DOCUMENTS_DIR= VELTRAND_CONFIG_HOME= " +
                      ShellQuote(VELTRAND_CLI_PATH) + " " + args);
  }
  std::string ConfigHome() const { return ShellQuote((m_Dir / "config").string()); }

  fs::path m_Dir;
};

}  // namespace

TEST_F(CliTest, VersionAndHelp) {
  auto r = Cli("--version");
  EXPECT_EQ(0, r.ExitCode);
  EXPECT_EQ(0u, r.Out.rfind("veltrand-cli ", 0)) << r.Out;
  r = Cli("--help");
  EXPECT_EQ(0, r.ExitCode);
  EXPECT_NE(std::string::npos, r.Out.find("databases"));
  r = Cli("databases --help");
  EXPECT_EQ(0, r.ExitCode);
  EXPECT_NE(std::string::npos, r.Out.find("Usage: veltrand-cli databases"));
}

TEST_F(CliTest, WrongUsageExitsWithTwo) {
  for (const char* args : {"", "frobnicate", "databases --bogus", "databases --definitions",
                           "databases extra-argument"}) {
    auto r = Cli(args);
    EXPECT_EQ(2, r.ExitCode) << args;
    EXPECT_TRUE(r.Out.empty()) << args;
    EXPECT_NE(std::string::npos, r.Err.find("veltrand-cli: ")) << args;
  }
}

TEST_F(CliTest, DatabasesListsTheBundledDefinitions) {
  auto r = Cli("databases --config-home " + ConfigHome());
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_NE(std::string::npos, r.Out.find("\tPostgreSQL")) << r.Out;
  // Nothing was written outside the settings folder.
  EXPECT_TRUE(fs::is_empty(m_Dir / "home"));
}

TEST_F(CliTest, DatabasesFromAGivenDefinitionFile) {
  fs::path defs = m_Dir / "mine.qdf";
  fs::copy_file(fs::path(VELTRAND_TEST_DATA_DIR) / "dbdef" / "main.qdf", defs);
  auto r = Cli("databases --config-home " + ConfigHome() + " --definitions " + ShellQuote(defs.string()));
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_FALSE(r.Out.empty());
}

TEST_F(CliTest, BrokenOrMissingDefinitionsFail) {
  auto r = Cli("databases --config-home " + ConfigHome() + " --definitions /no/such/file.qdf");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_NE(std::string::npos, r.Err.find("definition file not found: /no/such/file.qdf"));

  fs::path broken = m_Dir / "broken.qdf";
  std::ofstream(broken) << "<SERVERS><SERVER><NAME>x</NAME>";
  r = Cli("databases --config-home " + ConfigHome() + " --definitions " + ShellQuote(broken.string()));
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_NE(std::string::npos, r.Err.find("Unable to load definition file")) << r.Err;
  EXPECT_TRUE(r.Out.empty());
}
