#pragma once
// The maintainable sources of the shipped database definitions and their assembly into
// one definition file.
//
// Layout under the sources folder:
//   definitions.txt        "version <text>", then one database folder name a line
//   <database>/definition.ini   "key = value" lines: name, id, guid, description,
//                          maxlengthtablename, maxlengthcolname, maxlengthindexname,
//                          defaultchar, invalidcharacters, delimcharactersparser,
//                          delimcharactersscript, defaultforeignkeyname, defaulttype
//                          (a type's name), disabled
//   <database>/types.txt   one data type a line, fields separated by "|":
//                          id | name | physical name | length? | scale? | min length |
//                          max length | default length | min scale | max scale |
//                          default scale | transform code | transform targets |
//                          export type name | export length | export scale
//   <database>/keywords.txt     one reserved word a line
//   <database>/variables.txt    template variables, "name value" a line
//   <database>/usereditors.txt  name | caption | kind | level | default | length | items
//   <database>/textobjecttypes.txt  kind number | default name
//   <database>/templates/*.tpl  one template each, named by the file; leading lines
//                          "## key: value" give the caption, description,
//                          language (JScript, VBScript: a script template),
//                          category (number), mainscript (0 or 1), name (when
//                          variants of one template in several languages need
//                          files of their own), languagewin (the language code of
//                          a localized variant) and eventscripttype (number)
// In every file but the templates, blank lines and lines starting with "#" are ignored.
// The assembler adds the variable "cKeyWords": the key words in upper case, each with a
// blank before and after (the whole between two slashes), so that templates can test a
// name with POS(' ' + UPPER(name) + ' ', CKEYWORDS).
//
//   tlist_sady defs;
//   ReadDefinitionSources("data/definitions", defs);   // raises EDefinitionSourceError
//   std::string text = DefinitionFileText(defs);

#include <string>

#include "platform/VeltrandError.h"

class tlist_sady;

class EDefinitionSourceError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

// Reads every database named in "definitions.txt" into `into` (which is cleared first).
// Errors name the file and line.
void ReadDefinitionSources(const std::string& folder, tlist_sady& into);

// A stable GUID text derived from a key, so that the assembled file does not change
// between builds.
std::string StableGuid(const std::string& key);

// Reads the sources and writes the definition file atomically (TAtomicFile).
void AssembleDefinitionFile(const std::string& sourcesFolder, const std::string& outputFile);
