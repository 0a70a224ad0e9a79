/*
 * Finds, reads and writes the database definition file and the user definition file.
 * LoadAllDefinitions reads the main file, the "*.qad" files beside it when asked, and the user
 * file into fresh lists, and only then moves them into the caller's lists. A failure on the way
 * therefore leaves the caller's lists unchanged. Every read or parse failure is raised as
 * EDefinitionError naming the file. Saving goes through TAtomicFile, and switching saves the old
 * user file before loading the new one.
 */
#include "dbdef/DefinitionFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/DefinitionXml.h"
#include "dbdef/ListSady.h"
#include "files/XmlParser.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"

namespace fs = std::filesystem;

namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  // An empty path, or any error from the file system check, counts as "not a file" rather than
  // raising.
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EDefinitionError(Format("Cannot open file %s", path));
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // Only a stream failure (bad) is reported as a read error.
  if (in.bad()) throw EDefinitionError(Format("Cannot read file %s", path));
  return buffer.str();
}

// Parses a file and hands its SERVERS element to `read`; every failure names the file.
template <class F>
void ReadServersFile(const std::string& path, F&& read) {
  // Parser errors are rewrapped with the file, line and column. Definition errors, including the
  // missing SERVERS case, are rewrapped with the file name.
  try {
    TXmlParser parser;
    parser.Parse(ReadWholeFile(path));
    const TXmlElement* servers = parser.Root().FindChild("SERVERS");
    if (!servers) throw EDefinitionError("there is no SERVERS element");
    read(*servers);
  } catch (const EXmlParserError& error) {
    throw EDefinitionError(Format("Error in file %s, line %d, column %d: %s", path, error.Line(),
                                  error.Column(), error.what()));
  } catch (const EDefinitionError& error) {
    throw EDefinitionError(Format("Error in file %s: %s", path, error.what()));
  }
}

bool HasAdditionalExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  // The extension is lower-cased first, so ".QAD" and ".Qad" match too.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".qad";
}

// The "*.qad" files of a folder, sorted by name.
std::vector<std::string> AdditionalFiles(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // An empty folder means the current directory. An error on opening or advancing ends the walk
  // quietly, so an unreadable folder yields no files.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && HasAdditionalExtension(it->path()))
      files.push_back(it->path().string());
  }
  // Sorting fixes the order in which the files' definitions are appended to the list.
  std::sort(files.begin(), files.end());
  return files;
}

void ReadUserFileInto(const std::string& path, TCustomList_Sady& users) {
  // A missing user file is no error; the list then stays empty until AddMissing fills it.
  if (!IsFile(path)) return;
  ReadServersFile(path,
                  [&](const TXmlElement& servers) { ReadUserDefinitionServers(servers, users); });
  // Variables are parsed after the whole file is read, for every user definition.
  for (TCustomModelDef* user : users) user->Variables.ParseLines();
}

}  // namespace

std::string ResolveDefinitionFile(const std::string& configured, const std::string& programFolder) {
  // The configured file is used only if it exists; otherwise the file in the program folder is
  // used, whether or not that file exists.
  if (!configured.empty() && IsFile(configured)) return configured;
  return (fs::path(programFolder) / "Veltrand.QDF").string();
}

std::string ResolveUserDefinitionFile(const std::string& configured,
                                      const std::string& userDefinitionFolder) {
  // A configured user file only has to be non-blank; it is not required to exist.
  if (!Trim(configured).empty()) return configured;
  return (fs::path(userDefinitionFolder) / "UserTemplates" / "Veltrand.QUT").string();
}

void LoadAllDefinitions(const TDefinitionLoadOptions& options, tlist_sady& definitions,
                        TCustomList_Sady& users) {
  const std::string path = ResolveDefinitionFile(options.DefinitionFile, options.ProgramFolder);
  // The main file must exist, unlike the user file and the additional files.
  if (!IsFile(path)) throw EDefinitionError(Format("Definition file %s does not exist", path));

  tlist_sady newDefinitions;
  ReadServersFile(path, [&](const TXmlElement& servers) {
    ReadDefinitionServers(servers, newDefinitions, false, std::string());
  });
  for (TModelDef* def : newDefinitions) def->Variables.ParseLines();

  if (options.ReadAdditionalFiles) {
    for (const std::string& file : AdditionalFiles(fs::path(path).parent_path())) {
      // The count before each file is remembered, so only the definitions that file appended have
      // their variables parsed.
      const int first = newDefinitions.Count();
      ReadServersFile(file, [&](const TXmlElement& servers) {
        ReadDefinitionServers(servers, newDefinitions, true, file);
      });
      for (int i = first; i < newDefinitions.Count(); ++i)
        newDefinitions[i]->Variables.ParseLines();
    }
  }

  TCustomList_Sady newUsers;
  ReadUserFileInto(
      ResolveUserDefinitionFile(options.UserDefinitionFile, options.UserDefinitionFolder),
      newUsers);

  // Every template of a database definition is set to the database level, after all files are
  // read.
  for (TModelDef* def : newDefinitions)
    for (TTemplate* t : def->Templates) t->Level = tlDatabase;
  newUsers.AddMissing(newDefinitions);
  // Run after AddMissing, with the resolution made against the definitions just read.
  newUsers.ConversionMaps.ResolveTypes(newDefinitions);

  // Reached only when every read succeeded; from here the caller's lists change.
  definitions.TakeFrom(newDefinitions);
  users.TakeFrom(newUsers);
}

void LoadUserDefinitionFile(const std::string& path, const tlist_sady& definitions,
                            TCustomList_Sady& users) {
  TCustomList_Sady newUsers;
  ReadUserFileInto(path, newUsers);
  newUsers.AddMissing(definitions);
  // Types are resolved against the definitions already loaded, since this call reads no definition
  // file.
  newUsers.ConversionMaps.ResolveTypes(definitions);
  users.TakeFrom(newUsers);
}

void SaveUserDefinitionFile(const std::string& path, const TCustomList_Sady& users) {
  const std::string text = UserDefinitionFileText(users);
  // The flag separates a failure before Commit, which gives a plain message, from a failure in
  // Commit, which adds the system message. Only filesystem_error is caught here.
  bool written = false;
  try {
    TAtomicFile file(path);
    file.Write(text);
    file.Close();
    written = true;
    file.Commit();
  } catch (const fs::filesystem_error& e) {
    if (!written) throw EDefinitionError(Format("Cannot write file %s", path));
    throw EDefinitionError(Format("Cannot write file %s: %s", path, e.code().message()));
  }
}

void SwitchUserDefinitionFile(const std::string& oldPath, const std::string& newPath,
                              const tlist_sady& definitions, TCustomList_Sady& users) {
  // A blank old path skips the save. Otherwise the current user definitions are written to the old
  // file before the new file replaces them in memory.
  if (!Trim(oldPath).empty()) SaveUserDefinitionFile(oldPath, users);
  LoadUserDefinitionFile(newPath, definitions, users);
}
