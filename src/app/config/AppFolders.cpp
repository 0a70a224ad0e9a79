/*
 * Resolves the program folder and the user folders in two steps: EnvironmentInputs gathers
 * environment variables, the home folder and the executable path into a TInputs, and Resolve turns
 * those inputs into paths without reading the environment itself, so callers can pass made-up
 * inputs. Resolve touches the file system only to check whether the installed share folder exists.
 */
#include "app/config/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserRootName = "Veltrand Freeware";

std::optional<std::string> Env(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset, so VELTRAND_HOME set to nothing behaves as if absent.
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

// XDG places must be absolute; a relative one is ignored as the XDG rules say.
std::optional<fs::path> AbsoluteOrNone(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  fs::path p(*value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

fs::path HomeFolder() {
  if (auto home = Env("HOME")) return *home;
  // sysconf returns −1 when there is no fixed limit; the buffer then falls back to 16384 bytes.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // Without HOME, the password entry of the real user supplies the folder; a failed lookup or a
  // missing directory leaves "/" as the last resort.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/";
}

}  // namespace

TAppFolders::TInputs TAppFolders::EnvironmentInputs() {
  TInputs in;
  in.VeltrandHome = Env("VELTRAND_HOME");
  in.VeltrandConfigHome = Env("VELTRAND_CONFIG_HOME");
  in.XdgConfigHome = Env("XDG_CONFIG_HOME");
  in.XdgDocumentsDir = Env("XDG_DOCUMENTS_DIR");
  in.XdgDataHome = Env("XDG_DATA_HOME");
  in.Home = HomeFolder();
  std::error_code ec;
  // On error the code is set and an empty path is returned, which Resolve treats as no executable
  // known.
  in.Executable = fs::read_symlink("/proc/self/exe", ec);
  in.SourceDataDir = VELTRAND_SOURCE_DATA_DIR;
  return in;
}

TAppFolders TAppFolders::FromEnvironment() {
  return Resolve(EnvironmentInputs());
}

TAppFolders TAppFolders::Resolve(const TInputs& in) {
  TAppFolders f;
  std::error_code ec;

  if (in.VeltrandHome) {
    f.m_ProgramFolder = *in.VeltrandHome;
  } else {
    fs::path installed;
    if (!in.Executable.empty())
      installed = (in.Executable.parent_path() / ".." / "share" / "veltrand").lexically_normal();
    f.m_ProgramFolder =
        (!installed.empty() && fs::is_directory(installed, ec)) ? installed : in.SourceDataDir;
  }

  if (in.VeltrandConfigHome) {
    fs::path root(*in.VeltrandConfigHome);
    f.m_UserConfigFolder = root;
    f.m_DocumentsRoot = root / "Documents" / kUserRootName;
    f.m_DataRoot = root / "Data" / kUserRootName;
    // Returning here skips the XDG variables and Home for all user places; the program folder is
    // already set.
    return f;
  }
  f.m_UserConfigFolder =
      AbsoluteOrNone(in.XdgConfigHome).value_or(in.Home / ".config") / "Veltrand";
  f.m_DocumentsRoot =
      AbsoluteOrNone(in.XdgDocumentsDir).value_or(in.Home / "Documents") / kUserRootName;
  f.m_DataRoot =
      AbsoluteOrNone(in.XdgDataHome).value_or(in.Home / ".local" / "share") / kUserRootName;
  return f;
}
