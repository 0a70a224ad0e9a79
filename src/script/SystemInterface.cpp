/*
 * Implements the "System" object: a fixed table of object classes CreateOleObject builds by name,
 * and an opener of documents and folders. Objects it creates stay in m_Created and openers it
 * starts in m_Openers, both until destruction. ShellExecute checks the operation, parameters and
 * target before spawning the opener, and each spawn first reaps openers that have ended.
 */
#include "script/SystemInterface.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>

#include "core/tools.h"
#include "script/CustomLists.h"
#include "script/ObjectStore.h"
#include "script/TextStream.h"
#include "script/Translator.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct TSystemObjectClass {
  const char* ProgId;
  std::unique_ptr<TKVAO> (*Create)();
};

// Names compare ignoring letter case; each entry creates a new object.
const TSystemObjectClass kSystemObjects[] = {
    {"Veltrand.TextStream", [] { return std::unique_ptr<TKVAO>(new TTextStream); }},
    {"Veltrand.InterfaceList", [] { return std::unique_ptr<TKVAO>(new TObjectList); }},
    {"Veltrand.ObjectLists", [] { return std::unique_ptr<TKVAO>(new TCustomListFactory); }},
    {"Veltrand.Translator", [] { return std::unique_ptr<TKVAO>(new TKVAO_Translator); }},
};

// A ".desktop" file counts as a program whatever its permissions; a path whose status fails or
// that is no regular file, such as a folder, is not one.
bool IsProgram(const fs::path& file) {
  if (SameText(file.extension().string(), ".desktop")) return true;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::is_regular_file(status)) return false;
  return (status.permissions() & (fs::perms::owner_exec | fs::perms::group_exec |
                                  fs::perms::others_exec)) != fs::perms::none;
}

}  // namespace

// Each created object is passed to ForgetObject before the members, m_Created among them, are
// destroyed.
TSystemInterface::~TSystemInterface() {
  ReapOpeners();
  for (const auto& object : m_Created) ForgetObject(object.get());
}

std::vector<std::string> TSystemInterface::SystemObjectNames() {
  std::vector<std::string> names;
  for (const auto& c : kSystemObjects) names.emplace_back(c.ProgId);
  return names;
}

IDispatch* TSystemInterface::CreateOleObject(const std::string& progId) {
  for (const auto& c : kSystemObjects)
    if (SameText(c.ProgId, progId)) return m_Created.emplace_back(c.Create()).get();
  std::string known;
  for (const auto& c : kSystemObjects) known += (known.empty() ? "" : ", ") + std::string(c.ProgId);
  throw KVAO_Exception(
      "System.CreateOleObject: \"%s\" is no object of this system (it creates %s).", progId, known);
}

IDispatch* TSystemInterface::GetActiveOleObject(const std::string& progId) {
  throw KVAO_Exception(
      "System.GetActiveOleObject: there is no running object \"%s\" on this system.", progId);
}

void TSystemInterface::ShellExecute(const std::string& operation, const std::string& file,
                                    const std::string& parameters, const std::string& directory) {
  const std::string verb = Trim(operation);
  // An empty operation, "open" and "explore" are accepted, letter case ignored.
  if (!verb.empty() && !SameText(verb, "open") && !SameText(verb, "explore"))
    throw KVAO_Exception(
        "System.ShellExecute: the operation \"%s\" is not allowed; only \"open\" of a file or "
        "folder is.",
        operation);
  // Blank parameters count as none.
  if (!Trim(parameters).empty())
    throw KVAO_Exception("System.ShellExecute: parameters are not allowed (\"%s\").", parameters);
  fs::path path(file);
  if (path.is_relative() && !directory.empty()) path = fs::path(directory) / path;
  std::error_code ec;
  // A status error counts as a missing file.
  if (file.empty() || !fs::exists(path, ec))
    throw KVAO_Exception("System.ShellExecute: there is no file or folder \"%s\".", file);
  if (IsProgram(path))
    throw KVAO_Exception(
        "System.ShellExecute: \"%s\" is a program; only documents and folders are opened.", file);
  // An absolute path never reads as an option of the opener.
  const std::string target = fs::absolute(path, ec).lexically_normal().string();

  ReapOpeners();
  // posix_spawnp searches PATH for the opener; no shell is involved.
  std::vector<char*> argv = {const_cast<char*>(OpenerProgram.c_str()),
                             const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, OpenerProgram.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns its error number instead of setting errno, so that number is what
  // strerror describes.
  if (error != 0)
    throw EVeltrandError("Cannot start \"" + OpenerProgram + "\": " + std::strerror(error));
  m_Openers.push_back(pid);
}

void TSystemInterface::ReapOpeners() {
  std::erase_if(m_Openers, [](pid_t pid) {
    int status = 0;
    // waitpid returns 0 while the child runs; an ended child, or a failure such as a pid that is
    // no child, drops the pid from the list.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

void TSystemInterface::DefineMembers() {
  TKVAO2::DefineMembers();
  DeclareFunction("CreateOleObject", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(CreateOleObject(call.GetArgString(1)));
  });
  DeclareFunction("GetActiveOleObject", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(GetActiveOleObject(call.GetArgString(1)));
  });
  // The fifth integer argument is accepted but not passed on.
  DeclareProcedure("ShellExecute", {KVST_STRING, KVST_STRING, KVST_STRING, KVST_STRING, KVST_INT},
                   [this](TKvaoCall& call) {
                     ShellExecute(call.GetArgString(1), call.GetArgString(2), call.GetArgString(3),
                                  call.GetArgString(4));
                   });
}
