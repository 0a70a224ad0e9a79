#pragma once
// Runs the real veltrand-cli in a private folder: HOME points into it and the settings
// folder lies in it, so anything written outside the named outputs shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/RunProcess.h"

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    m_Dir = std::filesystem::temp_directory_path() /
            ("veltrand-cli-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(m_Dir);
    std::filesystem::create_directories(m_Dir / "home");
    std::filesystem::create_directories(m_Dir / "work");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(m_Dir / "work", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_Dir, ignored);
  }

  // Runs veltrand-cli with the arguments (already quoted) in the work folder.
  TProcessResult Cli(const std::string& args) {
    return RunProcess("cd " + ShellQuote(Work().string()) +
                      " && env HOME=" + ShellQuote((m_Dir / "home").string()) +
                      " XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_DOCUMENTS_DIR= VELTRAND_CONFIG_HOME= " +
                      ShellQuote(VELTRAND_CLI_PATH) + " " + args);
  }
  // The same with the private settings folder.
  TProcessResult CliIn(const std::string& args) {
    return Cli(args + " --config-home " + ConfigHome());
  }

  std::string ConfigHome() const { return ShellQuote((m_Dir / "config").string()); }
  std::filesystem::path Work() const { return m_Dir / "work"; }
  std::string InWork(const std::string& name) const { return ShellQuote((Work() / name).string()); }

  static std::string Slurp(const std::filesystem::path& file) { return ReadWholeFile(file); }
  static void Spit(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  // The names in the work folder, for checks that nothing else was written.
  std::set<std::string> WorkListing() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Work()))
      names.insert(e.path().filename().string());
    return names;
  }

  std::filesystem::path m_Dir;
};
