#pragma once
// Reading and writing of database definitions and user definitions in their XML file
// form: a SERVERS root with one SERVER element per definition, then SYSTEM (system
// templates) and PACKAGES; the user definition file ends with the conversion maps (DTMU).
// Reading takes the elements of a record in any order and ignores unknown ones; writing
// emits them in the fixed file order, one element a line.

#include <string>

#include "core/tools.h"

class TCustomList_Sady;
class TXmlElement;
class tlist_sady;

// Appends the definitions of a SERVERS element to `into`. With `additional` only the
// SERVER elements are taken and each is marked as read from `sourceFile`; otherwise the
// version, system templates and packages are read too. Raises EDefinitionError (a
// malformed number names its element); `into` may then hold part of the file.
void ReadDefinitionServers(const TXmlElement& servers, tlist_sady& into, bool additional,
                           const std::string& sourceFile);
// Appends the user definitions, system templates, packages and conversion maps of a
// SERVERS element to `into`.
void ReadUserDefinitionServers(const TXmlElement& servers, TCustomList_Sady& into);

// The whole text of a definition file (definitions from additional files left out).
std::string DefinitionFileText(const tlist_sady& definitions);
// The whole text of a user definition file.
std::string UserDefinitionFileText(const TCustomList_Sady& users);
