/*
 * Turns the XML tree of a definition file or user definition file into definition lists, and turns
 * those lists back into file text. Reading walks each record's child elements through small typed
 * readers. These readers turn any failure to read a number or boolean into EDefinitionError naming
 * the element, and ReadServers and ReadConversionMaps prefix where it happened. Writing goes
 * through TWriter, which collects one line per element and joins them at the end. The tag names
 * written match the ones the readers look for, so a file read and written again keeps every field
 * the readers recognise.
 */
#include "dbdef/DefinitionXml.h"

#include <string_view>

#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/ListSady.h"
#include "files/XmlParser.h"
#include "files/XmlTools.h"
#include "platform/ConvertError.h"
#include "platform/Format.h"

namespace {

// ---- reading

std::string Str(const TXmlElement& e) {
  // Every single-line text field goes through here, so all stored strings get the same EnsureUtf8
  // treatment of the element's raw string.
  return EnsureUtf8(e.AsString());
}

// Multi-line values such as VALUE, VARIABLES, DESCRIPTION and KEYWORDS are split by
// ReadXmlStrings, and each line then gets the same EnsureUtf8 treatment as a single text.
TStrings Lines(const TXmlElement& e) {
  TStrings lines = ReadXmlStrings(e);
  for (auto& line : lines) line = EnsureUtf8(line);
  return lines;
}

// Wraps the conversion failure so that every malformed number reaches callers as EDefinitionError
// with the element name in front, e.g. "element LEVEL: <conversion message>". ReadServers and
// ReadConversionMaps catch only that one type.
std::int32_t Int(const TXmlElement& e) {
  try {
    return e.AsInteger();
  } catch (const EConvertError& error) {
    throw EDefinitionError(Format("element %s: %s", std::string(e.Name()), error.what()));
  }
}

// Reads through Int, so a malformed number fails as it does there, then rejects values outside
// low..high inclusive; e.g. a LEVEL of 300 read as a byte fails with the range 0 to 255 in the
// message.
long long IntRange(const TXmlElement& e, long long low, long long high) {
  const long long value = Int(e);
  if (value < low || value > high)
    throw EDefinitionError(Format("element %s: %d is out of the range %d to %d",
                                  std::string(e.Name()), value, low, high));
  return value;
}

// Byte and Word narrow only after IntRange has checked the bounds, so the casts cannot wrap: 255
// stays 255, while 256 raises EDefinitionError instead of becoming 0.
std::uint8_t Byte(const TXmlElement& e) {
  return static_cast<std::uint8_t>(IntRange(e, 0, 255));
}
std::uint16_t Word(const TXmlElement& e) {
  return static_cast<std::uint16_t>(IntRange(e, 0, 65535));
}

// Same wrapping as Int, for boolean elements such as ENABLED, MAINSCRIPT and a database
// definition's DISABLED.
bool Bool(const TXmlElement& e) {
  try {
    return e.AsBoolean();
  } catch (const EConvertError& error) {
    throw EDefinitionError(Format("element %s: %s", std::string(e.Name()), error.what()));
  }
}

// Reads NAME, ID and GUID; false for any other element.
bool ReadBaseField(const TXmlElement& e, TBase& item) {
  // Every record reader tries this first, so NAME, ID and GUID are read the same way in templates,
  // user edits, types, packages, maps, map rows and definitions.
  if (e.Name() == "NAME") {
    item.Name = Str(e);
  } else if (e.Name() == "ID") {
    item.ID = Int(e);
  } else if (e.Name() == "GUID") {
    // An unreadable GUID keeps the fresh one given at construction.
    if (auto guid = StringToGuid(Trim(e.AsString()))) item.GUID = *guid;
  } else {
    return false;
  }
  return true;
}

// Visits only element children in document order, skipping nodes of any other kind, so the readers
// see tags alone.
template <class F>
void ForEachElement(const TXmlElement& parent, F&& f) {
  for (const TXmlElement& child : parent.Children())
    if (child.Kind() == TXmlKind::Element) f(child);
}

// Unknown child elements fall through every branch and are ignored, and a field whose element is
// absent keeps the value the TTemplate was constructed with.
void ReadTemplate(const TXmlElement& element, TTemplate& t) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadBaseField(e, t)) return;
    const std::string_view n = e.Name();
    if (n == "CAPTION")
      t.Caption = Str(e);
    else if (n == "PACKAGEGUID")
      t.PackageGUID = Str(e);
    else if (n == "ENABLED")
      t.Enabled = Bool(e);
    else if (n == "LEVEL")
      t.Level = Byte(e);
    else if (n == "IDPARENT")
      t.IdParent = Int(e);
    else if (n == "VALUE")
      t.Value = Lines(e);
    else if (n == "LANGUAGE")
      t.Language = Int(e);
    else if (n == "LANGUAGEWIN") {
      t.LanguageWin = Str(e);
      // A blank LANGUAGEWIN becomes kAnyLanguageWin, so the field is never empty after reading and
      // the writer emits that value rather than a blank.
      if (t.LanguageWin.empty()) t.LanguageWin = kAnyLanguageWin;
    } else if (n == "CATEGORY")
      t.Category = Byte(e);
    else if (n == "MAINSCRIPT")
      t.MainScript = Bool(e);
    else if (n == "EVENTSCRIPTTYPE")
      t.EventScriptType = Byte(e);
    else if (n == "DESCRIPTION")
      t.Description = Str(e);
    else if (n == "AUTHOR")
      t.Author = Str(e);
    else if (n == "COMPANY")
      t.Company = Str(e);
    else if (n == "VERSION")
      t.Version = Str(e);
    else if (n == "CREATED")
      t.Created = ReadXmlDateTime(e);
    else if (n == "MODIFIED")
      t.Modified = ReadXmlDateTime(e);
  });
}

// ITEMS is read as one string, whereas the multi-line fields elsewhere go through Lines.
void ReadUserEdit(const TXmlElement& element, TUserEdit& u) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadBaseField(e, u)) return;
    const std::string_view n = e.Name();
    if (n == "CAPTION")
      u.Caption = Str(e);
    else if (n == "PACKAGEGUID")
      u.PackageGUID = Str(e);
    else if (n == "TYPE")
      u.Type = Byte(e);
    else if (n == "LEVEL")
      u.Level = Byte(e);
    else if (n == "DEFAULT")
      u.Default = Str(e);
    else if (n == "ORD")
      u.Ord = Int(e);
    else if (n == "LENGTH")
      u.Length = Int(e);
    else if (n == "ENABLED")
      u.Enabled = Bool(e);
    else if (n == "ITEMS")
      u.Items = Str(e);
  });
}

// EXPORTTO holds the ID of another data type and is stored in ExportToId; nothing here checks that
// such a type exists.
void ReadDataType(const TXmlElement& element, TDataType& t) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadBaseField(e, t)) return;
    const std::string_view n = e.Name();
    if (n == "PHNAME")
      t.PhysicalName = Str(e);
    else if (n == "LLENGTH")
      t.IsLength = Bool(e);
    else if (n == "LDECIMAL")
      t.IsDecimal = Bool(e);
    else if (n == "MAXLENGTH")
      t.MaxLength = Int(e);
    else if (n == "MINLENGTH")
      t.MinLength = Int(e);
    else if (n == "MAXDECIMAL")
      t.MaxDecimal = Int(e);
    else if (n == "MINDECIMAL")
      t.MinDecimal = Int(e);
    else if (n == "DEFAULTLENGTH")
      t.DefaultLength = Int(e);
    else if (n == "DEFAULTDECIMAL")
      t.DefaultDecimal = Int(e);
    else if (n == "TRANSFORMCODE")
      t.TransformCode = Str(e);
    else if (n == "TRANSFORMTO")
      t.TransformTo = Str(e);
    else if (n == "EXPORTTO")
      t.ExportToId = Int(e);
    else if (n == "EXPORTTOLENGTH")
      t.ExportToLength = Int(e);
    else if (n == "EXPORTTODECIMAL")
      t.ExportToDecimal = Int(e);
  });
}

void ReadTextObjectType(const TXmlElement& element, TTextObjectType& t) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadBaseField(e, t)) return;
    if (e.Name() == "TEXTOBJECTTYPE")
      t.TextObjectType = Int(e);
    else if (e.Name() == "DEFAULTNAME")
      t.DefaultName = Str(e);
  });
}

// DATABASEID ties the package to a database definition by ID; the reader does not check that the
// definition exists.
void ReadPackage(const TXmlElement& element, TPackage& p) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadBaseField(e, p)) return;
    const std::string_view n = e.Name();
    if (n == "DATABASEID")
      p.DatabaseId = Int(e);
    else if (n == "ENABLED")
      p.Enabled = Bool(e);
    else if (n == "AUTHOR")
      p.Author = Str(e);
    else if (n == "COMPANY")
      p.Company = Str(e);
    else if (n == "VERSION")
      p.Version = Str(e);
    else if (n == "FILENAME")
      p.FileName = Str(e);
    else if (n == "DESCRIPTION")
      p.Description = Str(e);
  });
}

// Reads the `itemTag` children of a list element into `list`.
template <class TList, class F>
void ReadList(const TXmlElement& element, const char* itemTag, TList& list, F&& readItem) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (e.Name() != itemTag) return;
    // Each item is built with the list's Model before its fields are read, and it is appended in
    // file order whatever its ID.
    auto item = std::make_unique<typename TList::ItemType>(list.Model);
    readItem(e, *item);
    list.Append(std::move(item));
  });
  // Runs only after all items are appended, so the list's last ID is recomputed from the IDs just
  // read.
  list.RecomputeLastId();
}

// The fields every definition has; false for any other element.
bool ReadAbsField(const TXmlElement& e, TModelDefAbs& def) {
  // Both ReadModelDef and ReadCustomModelDef try this before their own fields, so the shared part
  // (base fields, templates, variables, user edits) is read by one path for both kinds.
  if (ReadBaseField(e, def)) return true;
  if (e.Name() == "TEMPLATES")
    ReadList(e, "TEMPLATE", def.Templates, ReadTemplate);
  else if (e.Name() == "VARIABLES")
    def.Variables.Lines = Lines(e);
  else if (e.Name() == "USEREDITS")
    ReadList(e, "USEREDIT", def.UserEdits, ReadUserEdit);
  else
    return false;
  return true;
}

void ReadModelDef(const TXmlElement& element, TModelDef& d) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadAbsField(e, d)) return;
    const std::string_view n = e.Name();
    if (n == "TYPELIST")
      ReadList(e, "TYPE", d.DataTypes, ReadDataType);
    else if (n == "TEXTOBJECTTYPES")
      ReadList(e, "TEXTOBJECTTYPE", d.TextObjectTypes, ReadTextObjectType);
    else if (n == "DISABLED")
      d.Disabled = Bool(e);
    else if (n == "MAXLENGTHTABLENAME")
      d.MaxLengthTableName = Word(e);
    else if (n == "MAXLENGTHCOLNAME")
      d.MaxLengthColName = Word(e);
    else if (n == "MAXLENGTHINDEXNAME")
      d.MaxLengthIndexName = Word(e);
    else if (n == "DEFAULTCHAR") {
      // The first character; an empty text keeps the underscore.
      const std::string text = Str(e);
      if (!text.empty()) {
        // Takes the lead byte plus the UTF-8 continuation bytes (10xxxxxx) that follow it, so a
        // multi-byte character stays whole: for the bytes C3 A9 41 the loop stops at 41 and len is
        // 2.
        std::size_t len = 1;
        while (len < text.size() && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80) ++len;
        d.DefaultChar = text.substr(0, len);
      }
    } else if (n == "INVALIDCHARACTERS")
      d.InvalidCharacters = Str(e);
    else if (n == "DELIMCHARACTERSPARSER")
      d.DelimCharactersParser = Str(e);
    else if (n == "DELIMCHARACTERSSCRIPT")
      d.DelimCharactersScript = Str(e);
    else if (n == "DEFAULTFOREIGNKEYNAME")
      d.DefaultForeignKeyName = Str(e);
    else if (n == "DEFAULTTYPEID")
      d.DefaultTypeId = Int(e);
    else if (n == "DESCRIPTION")
      d.Description = Lines(e);
    else if (n == "KEYWORDS")
      d.KeyWords = Lines(e);
  });
  // Runs only after every child has been read, because elements may come in any order and
  // DEFAULTTYPEID may stand before or after TYPELIST.
  d.RepairDefaultType();
}

void ReadCustomModelDef(const TXmlElement& element, TCustomModelDef& d) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadAbsField(e, d)) return;
    const std::string_view n = e.Name();
    // Unlike a database definition, a user definition stores DISABLED as an integer enabled state,
    // which IsDefinitionShown compares with udAsDefinition and udShown.
    if (n == "DISABLED")
      d.EnabledState = Int(e);
    else if (n == "DEFAULTTRIGGER")
      d.DefaultTrigger = Lines(e);
    else if (n == "DEFAULTSTOREDPROCEDURE")
      d.DefaultProcedure = Lines(e);
    else if (n == "DEFAULTVIEW")
      d.DefaultView = Lines(e);
    else if (n == "DEFAULTTYPEID")
      d.DefaultTypeId = Int(e);
  });
}

// The SERVER elements of `servers` read into `into` by `read`; an error names the element.
template <class TDefList, class F>
void ReadServers(const TXmlElement& servers, TDefList& into, F&& read) {
  // Counts SERVER elements only, from 1, so an error names the failing server by position, e.g.
  // "SERVER element 3: element LEVEL: ...".
  int index = 0;
  ForEachElement(servers, [&](const TXmlElement& e) {
    if (e.Name() != "SERVER") return;
    ++index;
    // Built with no model; when reading fails, the unique_ptr drops this definition, while servers
    // already appended stay in `into`.
    auto def = std::make_unique<typename TDefList::ItemType>(nullptr);
    try {
      read(e, *def);
    } catch (const EDefinitionError& error) {
      throw EDefinitionError(Format("SERVER element %d: %s", index, error.what()));
    }
    into.Append(std::move(def));
  });
  into.RecomputeLastId();
}

template <class TDefList>
void ReadSystemAndPackages(const TXmlElement& servers, TDefList& into) {
  // Takes SYSTEM and PACKAGES wherever they stand among the SERVERS children; inside SYSTEM only
  // TEMPLATES children are read and anything else is ignored.
  ForEachElement(servers, [&](const TXmlElement& e) {
    if (e.Name() == "SYSTEM") {
      ForEachElement(e, [&](const TXmlElement& t) {
        if (t.Name() == "TEMPLATES") ReadList(t, "TEMPLATE", into.SystemTemplates, ReadTemplate);
      });
    } else if (e.Name() == "PACKAGES") {
      ReadList(e, "PACKAGE", into.Packages, ReadPackage);
    }
  });
}

// ReadList for items whose file form may lack an ID (maps never store one): those get
// the list's next ID, so that IDs stay unique in memory.
template <class TList, class F>
void ReadNumberedList(const TXmlElement& element, const char* itemTag, TList& list, F&& readItem) {
  // Recomputed both before and after reading. The loop then gives each item still at ID 0 the
  // value NextId returns and reports its old ID 0 through IdChanged, so the list learns of the
  // change.
  list.RecomputeLastId();
  ForEachElement(element, [&](const TXmlElement& e) {
    if (e.Name() != itemTag) return;
    auto item = std::make_unique<typename TList::ItemType>(list.Model);
    readItem(e, *item);
    list.Append(std::move(item));
  });
  list.RecomputeLastId();
  for (auto* item : list)
    if (item->ID == 0) {
      item->ID = list.NextId();
      list.IdChanged(item, 0);
    }
}

void ReadMapRow(const TXmlElement& element, TPrevodSadyMapDataType& row) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadBaseField(e, row)) return;
    const std::string_view n = e.Name();
    if (n == "IDFROMDATATYPE")
      row.IdFromDataType = Int(e);
    else if (n == "IDTODATATYPE")
      row.IdToDataType = Int(e);
    else if (n == "LENGTH")
      row.Length = Int(e);
    else if (n == "DECIMAL")
      row.Decimal = Int(e);
  });
  // A stored row is the user's choice.
  row.Changed = true;
}

// Maps written by UserDefinitionFileText carry no NAME, ID or GUID, so on reading they arrive with
// ID 0 and get numbered by ReadNumberedList.
void ReadMap(const TXmlElement& element, TPrevodSadyMap& map) {
  ForEachElement(element, [&](const TXmlElement& e) {
    if (ReadBaseField(e, map)) return;
    const std::string_view n = e.Name();
    if (n == "IDFROM")
      map.IdFrom = Int(e);
    else if (n == "IDTO")
      map.IdTo = Int(e);
    else if (n == "DATATYPES")
      ReadNumberedList(e, "DATATYPE", map.DataTypes, ReadMapRow);
  });
}

// The maps of a DTMU element; an error names the element.
void ReadConversionMaps(const TXmlElement& dtmu, TPrevodSadyMapGlobal& maps) {
  // Clears first, so the file's maps replace any held before rather than being added to them; only
  // DTMUI items under LIST children are read.
  maps.Clear();
  try {
    ForEachElement(dtmu, [&](const TXmlElement& e) {
      if (e.Name() == "LIST") ReadNumberedList(e, "DTMUI", maps.List, ReadMap);
    });
  } catch (const EDefinitionError& error) {
    // Prefixes the element, so a map error reads e.g. "DTMU element: element IDFROM: ...".
    throw EDefinitionError(Format("DTMU element: %s", error.what()));
  }
}

// ---- writing

class TWriter {
 public:
  // One element or tag per entry, joined by Text only once the whole file has been written.
  TStrings Lines;

  void Add(std::string line) { Lines.push_back(std::move(line)); }
  void Str(const char* name, const std::string& value) { Add(XmlStringElement(name, value)); }
  void Int(const char* name, long long value) { Add(XmlIntegerElement(name, value)); }
  void Bool(const char* name, bool value) { Add(XmlBooleanElement(name, value)); }
  void CData(const char* name, const std::string& text) { Add(XmlElement(name, XmlCData(text))); }
  void Strings(const char* name, const TStrings& lines) { Add(XmlStringsElement(name, lines)); }
  void Open(const char* name) { Add(std::string("<") + name + ">"); }
  void Close(const char* name) { Add(std::string("</") + name + ">"); }

  // Written first in every record that List wraps; ReadBaseField accepts these three in any
  // position.
  void Base(const TBase& item) {
    Str("NAME", item.Name);
    Int("ID", item.ID);
    Str("GUID", item.GuidText());
  }

  template <class TList, class F>
  void List(const char* listTag, const TList& list, F&& writeItem) {
    Open(listTag);
    for (const auto* item : list) {
      Open(item->XmlTag());
      Base(*item);
      writeItem(*item);
      Close(item->XmlTag());
    }
    Close(listTag);
  }

  void Template(const TTemplate& t) {
    Str("CAPTION", t.Caption);
    Str("PACKAGEGUID", t.PackageGUID);
    Bool("ENABLED", t.Enabled);
    Int("LEVEL", t.Level);
    Int("IDPARENT", t.IdParent);
    Strings("VALUE", t.Value);
    Int("LANGUAGE", t.Language);
    Str("LANGUAGEWIN", t.LanguageWin);
    Int("CATEGORY", t.Category);
    Bool("MAINSCRIPT", t.MainScript);
    Int("EVENTSCRIPTTYPE", t.EventScriptType);
    CData("DESCRIPTION", t.Description);
    Str("AUTHOR", t.Author);
    Str("COMPANY", t.Company);
    Str("VERSION", t.Version);
    Add(XmlDateTimeElement("CREATED", t.Created));
    Add(XmlDateTimeElement("MODIFIED", t.Modified));
  }

  void UserEdit(const TUserEdit& u) {
    Str("CAPTION", u.Caption);
    Str("PACKAGEGUID", u.PackageGUID);
    Int("TYPE", u.Type);
    Int("LEVEL", u.Level);
    Str("DEFAULT", u.Default);
    Int("ORD", u.Ord);
    Int("LENGTH", u.Length);
    Bool("ENABLED", u.Enabled);
    Str("ITEMS", u.Items);
  }

  void DataType(const TDataType& t) {
    Str("PHNAME", t.PhysicalName);
    Bool("LLENGTH", t.IsLength);
    Bool("LDECIMAL", t.IsDecimal);
    Int("MAXLENGTH", t.MaxLength);
    Int("MINLENGTH", t.MinLength);
    Int("MAXDECIMAL", t.MaxDecimal);
    Int("MINDECIMAL", t.MinDecimal);
    Int("DEFAULTLENGTH", t.DefaultLength);
    Int("DEFAULTDECIMAL", t.DefaultDecimal);
    Str("TRANSFORMCODE", t.TransformCode);
    Str("TRANSFORMTO", t.TransformTo);
    Int("EXPORTTO", t.ExportToId);
    Int("EXPORTTOLENGTH", t.ExportToLength);
    Int("EXPORTTODECIMAL", t.ExportToDecimal);
  }

  void Package(const TPackage& p) {
    Int("DATABASEID", p.DatabaseId);
    Bool("ENABLED", p.Enabled);
    Str("AUTHOR", p.Author);
    Str("COMPANY", p.Company);
    Str("VERSION", p.Version);
    Str("FILENAME", p.FileName);
    CData("DESCRIPTION", p.Description);
  }

  void AbsFields(const TModelDefAbs& d) {
    Base(d);
    List("TEMPLATES", d.Templates, [this](const TTemplate& t) { Template(t); });
    Strings("VARIABLES", d.Variables.StoredLines());
    List("USEREDITS", d.UserEdits, [this](const TUserEdit& u) { UserEdit(u); });
  }

  template <class TDefList>
  void SystemAndPackages(const TDefList& list) {
    // SYSTEM and PACKAGES are left out when empty; the reader then simply finds no system
    // templates or packages.
    if (!list.SystemTemplates.Empty()) {
      Open("SYSTEM");
      List("TEMPLATES", list.SystemTemplates, [this](const TTemplate& t) { Template(t); });
      Close("SYSTEM");
    }
    if (!list.Packages.Empty())
      List("PACKAGES", list.Packages, [this](const TPackage& p) { Package(p); });
  }

  void ConversionMaps(const TPrevodSadyMapGlobal& maps) {
    Open("DTMU");
    // An empty map list is still written as an empty LIST on one line, so a user definition file
    // always has its DTMU element.
    if (maps.List.Empty()) {
      Add("<LIST></LIST>");
    } else {
      Open("LIST");
      for (const TPrevodSadyMap* map : maps.List) {
        // Maps are written without NAME, ID or GUID, which is why ReadNumberedList numbers them on
        // reading; their rows do get those fields, because List writes Base for each.
        Open("DTMUI");
        Int("IDFROM", map->IdFrom);
        Int("IDTO", map->IdTo);
        List("DATATYPES", map->DataTypes, [this](const TPrevodSadyMapDataType& row) {
          Int("IDFROMDATATYPE", row.IdFromDataType);
          Int("IDTODATATYPE", row.IdToDataType);
          Int("LENGTH", row.Length);
          Int("DECIMAL", row.Decimal);
        });
        Close("DTMUI");
      }
      Close("LIST");
    }
    Close("DTMU");
  }

  // Sizes the buffer first: each line plus two bytes for CR LF. E.g. lines "<A>" and "</A>"
  // reserve 3+2+4+2 = 11 bytes and give "<A>\r\n</A>\r\n", with a line ending after the last line
  // too.
  std::string Text() const {
    std::size_t size = 0;
    for (const auto& line : Lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : Lines) {
      text += line;
      text += "\r\n";
    }
    return text;
  }
};

}  // namespace

void ReadDefinitionServers(const TXmlElement& servers, tlist_sady& into, bool additional,
                           const std::string& sourceFile) {
  ReadServers(servers, into, [&](const TXmlElement& e, TModelDef& def) {
    ReadModelDef(e, def);
    // Marks every definition with its origin, so DefinitionFileText can leave additional-file
    // definitions out when the main file is written.
    def.FromAdditionalFile = additional;
    if (additional) def.SourceFile = sourceFile;
  });
  // An additional file contributes SERVER elements only; returning here means its version, system
  // templates and packages are never read.
  if (additional) return;
  // When there is no VERSION element, into.Version stays as it was.
  if (const TXmlElement* version = servers.FindChild("VERSION")) into.Version = Str(*version);
  ReadSystemAndPackages(servers, into);
}

void ReadUserDefinitionServers(const TXmlElement& servers, TCustomList_Sady& into) {
  ReadServers(servers, into, ReadCustomModelDef);
  ReadSystemAndPackages(servers, into);
  // DTMU is optional; when it is absent, the conversion maps are left untouched rather than
  // cleared.
  if (const TXmlElement* maps = servers.FindChild("DTMU"))
    ReadConversionMaps(*maps, into.ConversionMaps);
}

std::string DefinitionFileText(const tlist_sady& definitions) {
  TWriter w;
  w.Open("SERVERS");
  w.Str("VERSION", definitions.Version);
  for (const TModelDef* d : definitions) {
    // Definitions read from additional files are skipped, so writing never copies them into the
    // main definition file.
    if (d->FromAdditionalFile) continue;
    w.Open("SERVER");
    w.AbsFields(*d);
    w.List("TYPELIST", d->DataTypes, [&w](const TDataType& t) { w.DataType(t); });
    w.List("TEXTOBJECTTYPES", d->TextObjectTypes, [&w](const TTextObjectType& t) {
      w.Int("TEXTOBJECTTYPE", t.TextObjectType);
      w.Str("DEFAULTNAME", t.DefaultName);
    });
    w.Bool("DISABLED", d->Disabled);
    w.Int("MAXLENGTHTABLENAME", d->MaxLengthTableName);
    w.Int("MAXLENGTHCOLNAME", d->MaxLengthColName);
    w.Int("MAXLENGTHINDEXNAME", d->MaxLengthIndexName);
    w.Str("DEFAULTCHAR", d->DefaultChar);
    w.Str("INVALIDCHARACTERS", d->InvalidCharacters);
    w.Str("DELIMCHARACTERSPARSER", d->DelimCharactersParser);
    w.Str("DELIMCHARACTERSSCRIPT", d->DelimCharactersScript);
    w.Str("DEFAULTFOREIGNKEYNAME", d->DefaultForeignKeyName);
    w.Int("DEFAULTTYPEID", d->DefaultTypeId);
    w.Strings("DESCRIPTION", d->Description);
    w.Strings("KEYWORDS", d->KeyWords);
    w.Close("SERVER");
  }
  w.SystemAndPackages(definitions);
  w.Close("SERVERS");
  return w.Text();
}

std::string UserDefinitionFileText(const TCustomList_Sady& users) {
  TWriter w;
  w.Open("SERVERS");
  for (const TCustomModelDef* d : users) {
    // User definitions with FromAdditionalFile set are left out, by the same rule as for
    // definitions.
    if (d->FromAdditionalFile) continue;
    w.Open("SERVER");
    w.AbsFields(*d);
    // The enabled state goes back under the DISABLED tag as an integer, the form
    // ReadCustomModelDef reads.
    w.Int("DISABLED", d->EnabledState);
    w.Strings("DEFAULTTRIGGER", d->DefaultTrigger);
    w.Strings("DEFAULTSTOREDPROCEDURE", d->DefaultProcedure);
    w.Strings("DEFAULTVIEW", d->DefaultView);
    w.Int("DEFAULTTYPEID", d->DefaultTypeId);
    w.Close("SERVER");
  }
  w.SystemAndPackages(users);
  // The maps are written last, after SYSTEM and PACKAGES; the reader finds DTMU by name, so the
  // order is not needed for reading.
  w.ConversionMaps(users.ConversionMaps);
  w.Close("SERVERS");
  return w.Text();
}
