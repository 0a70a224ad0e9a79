/*
 * Implements the configuration test helpers. TEnvGuard remembers each variable's state before its
 * first change and puts those states back when destroyed. TConfigTestFolder makes a unique
 * temporary base with config and outside subfolders, then uses its own guard to point every
 * configuration variable into them. The base is deleted on destruction. The static file helpers
 * let tests write, read and list files there.
 */
#include "app/config/ConfigTestFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

// A saved nullopt means the variable was unset before the first Set, so it is unset again rather
// than set to an empty value.
TEnvGuard::~TEnvGuard() {
  for (const auto& [name, value] : m_Saved) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

void TEnvGuard::Set(const std::string& name, const std::optional<std::string>& value) {
  // Only the first Set of a name records its state; later Sets leave the saved original untouched.
  if (!m_Saved.count(name)) {
    const char* old = std::getenv(name.c_str());
    m_Saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

TConfigTestFolder::TConfigTestFolder() {
  // mkdtemp replaces the XXXXXX in place inside tmpl's buffer, so tmpl holds the created path
  // afterwards.
  std::string tmpl = (fs::temp_directory_path() / "veltrand-config-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
  m_Base = tmpl;
  m_Root = m_Base / "config";
  m_Outside = m_Base / "outside";
  fs::create_directories(m_Root);
  fs::create_directories(m_Outside);
  m_Env.Set("VELTRAND_CONFIG_HOME", m_Root.string());
  // ProgramFolder() is Root/program, which is only named here, not created.
  m_Env.Set("VELTRAND_HOME", ProgramFolder().string());
  m_Env.Set("HOME", (m_Outside / "home").string());
  m_Env.Set("XDG_CONFIG_HOME", (m_Outside / "xdg-config").string());
  m_Env.Set("XDG_DATA_HOME", (m_Outside / "xdg-data").string());
  m_Env.Set("XDG_DOCUMENTS_DIR", (m_Outside / "xdg-documents").string());
}

TConfigTestFolder::~TConfigTestFolder() {
  // Errors go into ec so the destructor never throws; a failed walk or removal just leaves files
  // behind.
  std::error_code ec;
  // Read-only files made by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(m_Base, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(m_Base, ec);
}

void TConfigTestFolder::WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string TConfigTestFolder::ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

std::vector<std::string> TConfigTestFolder::FilesBelow(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) out.push_back(fs::relative(it->path(), folder).string());
  // Sorted so results do not depend on directory iteration order; a failed walk returns only what
  // was found before it.
  std::sort(out.begin(), out.end());
  return out;
}
