// Reading the XML model file into an empty model. Each kind, the model's own properties
// included, has a table from element name to the field it sets, older names included, built
// from the kind's field description; unknown elements are skipped. Objects
// keep the identifiers stored in the file and are appended in document order.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/GuidsFromFile.h"
#include "core/ModelEntities.h"
#include "core/ModelRepairs.h"
#include "core/ProcessNumbers.h"
#include "core/fields/FieldDescription.h"
#include "core/model.h"
#include "core/tools.h"
#include "files/XmlModelFile.h"
#include "files/XmlObjects.h"
#include "files/XmlParser.h"
#include "files/XmlTools.h"

namespace {

using TElement = TXmlElement;

// Texts of files written by older versions may be Windows-1252.
std::string Str(const TElement& e) {
  return EnsureUtf8(e.AsString());
}
TStrings StrLines(const TElement& e) {
  TStrings lines = ReadXmlStrings(e);
  for (std::string& line : lines)
    if (!IsValidUtf8(line)) line = Cp1252ToUtf8(line);
  return lines;
}
int Int(const TElement& e) {
  return e.AsInteger();
}
bool Bool(const TElement& e) {
  return e.AsBoolean();
}
TPoint Point(const TElement& e) {
  TPoint p;
  ReadXmlPoint(e, p);
  return p;
}
std::vector<TPoint> Points(const TElement& e) {
  std::vector<TPoint> points;
  for (const TElement& c : e.Children())
    if (c.Kind() == TXmlKind::Element && c.Name() == "POINT") points.push_back(Point(c));
  return points;
}
std::vector<std::int32_t> Ids(const TElement& e, std::string_view item) {
  std::vector<std::int32_t> ids;
  for (const TElement& c : e.Children())
    if (c.Kind() == TXmlKind::Element && c.Name() == item) ids.push_back(c.AsInteger());
  return ids;
}
void Variables(TListVars& vars, const TElement& e) {
  vars.Lines = StrLines(e);
}

// Element name -> what it sets on an object of kind T.
template <class T>
using TFieldTable = std::unordered_map<std::string_view, std::function<void(T&, const TElement&)>>;

// The base fields every kind reads.
template <class T>
void AddBase(TFieldTable<T>& t) {
  t["NAME"] = [](T& o, const TElement& e) { o.Name = Str(e); };
  t["ID"] = [](T& o, const TElement& e) { o.ID = Int(e); };
  t["GUID"] = [](T& o, const TElement& e) {
    if (auto guid = StringToGuid(Str(e))) o.GUID = *guid;
  };
}

template <class T>
void ReadFields(T& o, const TElement& element, const TFieldTable<T>& table) {
  for (const TElement& c : element.Children()) {
    if (c.Kind() != TXmlKind::Element) continue;
    auto it = table.find(c.Name());
    if (it != table.end()) it->second(o, c);
  }
}

// Reads an element into a described field, as the field's type says.
void ReadDescribed(const TFieldInfo& f, TFieldRef field, const TElement& e, bool inverted) {
  std::visit(
      [&](auto* p) {
        using V = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<V, bool>)
          *p = Bool(e) != inverted;
        else if constexpr (std::is_integral_v<V>)
          *p = static_cast<V>(e.AsInteger());
        else if constexpr (std::is_same_v<V, TDateTime>)
          *p = ReadXmlDateTime(e);
        else if constexpr (std::is_same_v<V, std::string>)
          *p = Str(e);
        else if constexpr (std::is_same_v<V, TStrings>)
          *p = StrLines(e);
        else if constexpr (std::is_same_v<V, TPoint>)
          *p = Point(e);
        else if constexpr (std::is_same_v<V, std::vector<TPoint>>)
          *p = Points(e);
        else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>)
          *p = Ids(e, f.XmlItemTag);
        else if constexpr (std::is_same_v<V, TListVars>)
          Variables(*p, e);
        else if constexpr (std::is_same_v<V, TFont>) {
          ReadXmlFont(e, *p);
          p->Name = EnsureUtf8(p->Name);
        } else
          static_assert(sizeof(V) == 0, "a field type without an XML reading");
      },
      field);
}

// The table of a kind with a field description: the base fields (of a model object), then
// each described element under its name, its older names and its name of opposite sense.
template <class T>
const TFieldTable<T>& DescribedFields() {
  static const TFieldTable<T> table = [] {
    TFieldTable<T> t;
    if constexpr (std::is_base_of_v<TBase, T>) AddBase(t);
    for (const TField<T>& f : T::Fields().All()) {
      if (!f.InXml()) continue;
      auto reader = [&f](bool inverted) {
        return [&f, inverted](T& o, const TElement& e) { ReadDescribed(f, f.Ref(o), e, inverted); };
      };
      bool inverted = f.InvertedIn(ffXml);
      t[f.XmlTag] = reader(inverted);
      for (const std::string& old : f.XmlOldTags) t[old] = reader(inverted);
      if (!f.XmlPlainTag.empty()) t[f.XmlPlainTag] = reader(!inverted);
    }
    return t;
  }();
  return table;
}

const TFieldTable<TModel>& ModelProperties() {
  static const TFieldTable<TModel> table = [] {
    TFieldTable<TModel> t = DescribedFields<TModel>();
    // Not described: the writer puts the current version in place of a missing one.
    t["FILEVERSION"] = [](TModel& o, const TElement& e) { o.FileVersion = Str(e); };
    return t;
  }();
  return table;
}

// The element children of `e` named `name`, in document order.
template <class F>
void ForEachNamed(const TElement& e, std::string_view name, F f) {
  for (const TElement& c : e.Children())
    if (c.Kind() == TXmlKind::Element && c.Name() == name) f(c);
}

// Creates an object of the list's kind without a new identifier, reads it and appends it.
template <class T>
T* ReadItem(TModel& model, TListOf<T>& list, const TElement& e, const TFieldTable<T>& table) {
  auto item = std::make_unique<T>(&model);
  ReadFields(*item, e, table);
  return list.Append(std::move(item));
}

template <class T>
void ReadBlock(TModel& model, TListOf<T>& list, const TElement& block, std::string_view tag,
               const TFieldTable<T>& table) {
  ForEachNamed(block, tag, [&](const TElement& e) { ReadItem(model, list, e, table); });
}

void ReadSubmodels(TModel& model, const TElement& block) {
  ForEachNamed(block, "SUBMODEL", [&](const TElement& s) {
    auto submodel = std::make_unique<TSubmodel>(&model);
    if (const TElement* p = s.FindChild("PROPERTIES"))
      ReadFields(*submodel, *p, DescribedFields<TSubmodel>());
    model.Submodels.Append(std::move(submodel));
    ForEachNamed(s, "SUBMODELITEMS", [&](const TElement& items) {
      ReadBlock(model, model.SubmodItems, items, "SUBMODELITEM", DescribedFields<Tsubmod_item>());
    });
  });
}

void ReadEntity(TModel& model, const TElement& e) {
  ReadItem(model, model.Entities, e, DescribedFields<TEntity>());
  for (const TElement& c : e.Children()) {
    if (c.Kind() != TXmlKind::Element) continue;
    std::string_view name = c.Name();
    if (name == "ATTRIBUTES") {
      ForEachNamed(c, "ATTRIBUTE", [&](const TElement& a) {
        TAttribute* attribute = ReadItem(model, model.Attributes, a, DescribedFields<TAttribute>());
        // Kept in their packed form, so that AfterRead rebuilds the lists read here.
        attribute->BeforeWrite();
      });
    } else if (name == "ALTERKEY") {
      ReadItem(model, model.AlterKeys, c, DescribedFields<TAlterKey>());
      ReadBlock(model, model.AlterKeyItems, c, "ALTERKEYITEM", DescribedFields<TAlterKeyItem>());
    } else if (name == "RELATIONS") {
      ReadBlock(model, model.Relations, c, "RELATION", DescribedFields<TRelace>());
    } else if (name == "INDEXES") {
      ForEachNamed(c, "INDEX", [&](const TElement& x) {
        ReadItem(model, model.Indexes, x, DescribedFields<TIndex>());
        ReadBlock(model, model.IndexItems, x, "INDEXITEM", DescribedFields<TIndex_Item>());
      });
    } else if (name == "TRIGGERS") {
      ReadBlock(model, model.Triggers, c, "TRIGGER", DescribedFields<TTrigger>());
    }
  }
}

void ReadErd(TModel& model, const TElement& erd) {
  for (const TElement& c : erd.Children()) {
    if (c.Kind() != TXmlKind::Element) continue;
    std::string_view name = c.Name();
    if (name == "SUBMODELS")
      ReadSubmodels(model, c);
    else if (name == "DICTTYPES")
      ReadBlock(model, model.DictTypes, c, "DICTTYPE", DescribedFields<TDictType>());
    else if (name == "ENTITIES")
      ForEachNamed(c, "ENTITY", [&](const TElement& e) { ReadEntity(model, e); });
    else if (name == "TRIGGERS")
      ReadBlock(model, model.Triggers, c, "TRIGGER", DescribedFields<TTrigger>());
    else if (name == "TEXTOBJECTS")
      ReadBlock(model, model.TextObjects, c, "TEXTOBJECT", DescribedFields<TTextObject>());
    else if (name == "USERS")
      ReadBlock(model, model.Users, c, "USER", DescribedFields<TUser>());
    else if (name == "USERROLES")
      ReadBlock(model, model.UserRoles, c, "USERROLE", DescribedFields<TUserRole>());
    else if (name == "USERROLEUSERS")
      ReadBlock(model, model.UserRoleUsers, c, "USERROLEUSER", DescribedFields<TUserRoleUser>());
    else if (name == "USERPERMISSIONS")
      ReadBlock(model, model.UserPermissions, c, "USERPERMISS", DescribedFields<TUserPermiss>());
    else if (name == "TEXTES")
      ReadBlock(model, model.FreeTexts, c, "FREETEXT", DescribedFields<TFreetext>());
    else if (name == "STAMPS")
      ReadBlock(model, model.Stamps, c, "STAMP", DescribedFields<TRazitko_item>());
    // LISTTRIGGERS repeats every trigger and is skipped.
  }
}

// Processes nest to any depth; the walk keeps its frames on the heap, so a hostile nesting
// costs memory in proportion to the file, never the call stack.
void ReadDfd(TModel& model, const TElement& dfd) {
  struct TFrame {
    const TElement* Element;
    std::size_t Next;
  };
  std::vector<TFrame> stack{{&dfd, 0}};
  while (!stack.empty()) {
    TFrame& top = stack.back();
    if (top.Next >= top.Element->ChildCount()) {
      stack.pop_back();
      continue;
    }
    const TElement& c = top.Element->Children()[top.Next++];
    if (c.Kind() != TXmlKind::Element) continue;
    std::string_view name = c.Name();
    if (name == "PROCESS") {
      ReadItem(model, model.Processes, c, DescribedFields<TProcess>());
      stack.push_back({&c, 0});
    } else if (name == "TERMINATOR") {
      ReadItem(model, model.Terminators, c, DescribedFields<TTerminator>());
    } else if (name == "DATASTORE") {
      ReadItem(model, model.DataStores, c, DescribedFields<TDataStore>());
    } else if (name == "DATAFLOW") {
      ReadItem(model, model.DataFlows, c, DescribedFields<TDataFlow>());
    }
  }
}

}  // namespace

void ReadXmlModelElement(TModel& model, const TXmlElement& modelElement) {
  {
    // The objects take their stored GUIDs; those without one get a new one below.
    const TGuidsFromFile guidsFromFile;
    for (const TElement& c : modelElement.Children()) {
      if (c.Kind() != TXmlKind::Element) continue;
      std::string_view name = c.Name();
      if (name == "PROPERTIES")
        ReadFields(model, c, ModelProperties());
      else if (name == "ERD")
        ReadErd(model, c);
      else if (name == "DFD")
        ReadDfd(model, c);
    }
  }
  GiveMissingGuids(model);
}

void ReadXmlModel(TModel& model, std::string text) {
  TXmlParser parser;
  parser.Parse(std::move(text));
  const TXmlElement* modelElement = parser.Root().FindChild("MODEL");
  if (!modelElement)
    throw EXmlModelError("This is not a model file: its top element is not MODEL.");
  ReadXmlModelElement(model, *modelElement);
  ComputeProcessNumbers(model);
}

void LoadXmlModelText(TModel& model, std::string_view text,
                      const std::function<void(TModel&)>& bindDefinition) {
  ReadXmlModel(model, std::string(text));
  RemoveOrphanedMigratedAttributes(model);
  if (bindDefinition) bindDefinition(model);
  RepairAfterRead(model);
}

void ReadXmlObjectFields(TEntity& object, const TXmlElement& element) {
  ReadFields(object, element, DescribedFields<TEntity>());
}
void ReadXmlObjectFields(TAttribute& object, const TXmlElement& element) {
  ReadFields(object, element, DescribedFields<TAttribute>());
  object.BeforeWrite();
}
void ReadXmlObjectFields(TRelace& object, const TXmlElement& element) {
  ReadFields(object, element, DescribedFields<TRelace>());
}
void ReadXmlObjectFields(TAlterKey& object, const TXmlElement& element) {
  ReadFields(object, element, DescribedFields<TAlterKey>());
}
void ReadXmlObjectFields(TAlterKeyItem& object, const TXmlElement& element) {
  ReadFields(object, element, DescribedFields<TAlterKeyItem>());
}
void ReadXmlObjectFields(TIndex& object, const TXmlElement& element) {
  ReadFields(object, element, DescribedFields<TIndex>());
}
void ReadXmlObjectFields(TIndex_Item& object, const TXmlElement& element) {
  ReadFields(object, element, DescribedFields<TIndex_Item>());
}
