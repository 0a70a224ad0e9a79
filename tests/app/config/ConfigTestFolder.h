#pragma once
// Test helpers for the configuration: an RAII guard that sets environment variables
// and restores them, and a temporary folder that every configuration place points
// into while a test runs.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Sets (or unsets, with nullopt) environment variables; restores them on destruction.
class TEnvGuard {
 public:
  TEnvGuard() = default;
  TEnvGuard(const TEnvGuard&) = delete;
  TEnvGuard& operator=(const TEnvGuard&) = delete;
  ~TEnvGuard();

  void Set(const std::string& name, const std::optional<std::string>& value);

 private:
  std::map<std::string, std::optional<std::string>> m_Saved;
};

// A fresh temporary folder, removed on destruction. VELTRAND_CONFIG_HOME points to
// Root(); the program folder (VELTRAND_HOME) is Root()/program. HOME and the XDG
// variables point into a separate "outside" folder that must stay empty: anything
// found there was written where a test run must never write.
class TConfigTestFolder {
 public:
  TConfigTestFolder();
  TConfigTestFolder(const TConfigTestFolder&) = delete;
  TConfigTestFolder& operator=(const TConfigTestFolder&) = delete;
  ~TConfigTestFolder();

  const std::filesystem::path& Root() const { return m_Root; }
  std::filesystem::path ProgramFolder() const { return m_Root / "program"; }
  const std::filesystem::path& Outside() const { return m_Outside; }
  TEnvGuard& Env() { return m_Env; }

  // Writes a text file, creating its folder.
  static void WriteFile(const std::filesystem::path& file, const std::string& text);
  static std::string ReadFile(const std::filesystem::path& file);
  // Every regular file below a folder, as paths relative to it.
  static std::vector<std::string> FilesBelow(const std::filesystem::path& folder);

 private:
  std::filesystem::path m_Base;
  std::filesystem::path m_Root;
  std::filesystem::path m_Outside;
  TEnvGuard m_Env;
};
