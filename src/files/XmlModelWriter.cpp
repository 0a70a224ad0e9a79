// Writing a model as the XML model file. Every line is appended to one buffer, ended by CR LF;
// objects are grouped by their owner once, so the whole model is written in linear time.
// The model and its objects write their fields as their kind's field description says.

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/fields/FieldDescription.h"
#include "core/model.h"
#include "files/XmlModelFile.h"
#include "files/XmlObjects.h"
#include "files/XmlTools.h"

namespace {

// Members of a list grouped by an owner identifier, in list order.
template <class T>
using TGroups = std::unordered_map<std::int32_t, std::vector<const T*>>;

template <class T, class Key>
TGroups<T> GroupBy(const TListOf<T>& list, Key key) {
  TGroups<T> groups;
  for (const T* item : list) groups[key(*item)].push_back(item);
  return groups;
}

template <class T>
const std::vector<const T*>& Members(const TGroups<T>& groups, std::int32_t owner) {
  static const std::vector<const T*> none;
  auto it = groups.find(owner);
  return it == groups.end() ? none : it->second;
}

// Takes the members of an owner out of the groups: when two owners share an identifier (a
// damaged file), only the first one lists them, so that no object is written twice.
template <class T>
std::vector<const T*> Take(TGroups<T>& groups, std::int32_t owner) {
  auto it = groups.find(owner);
  if (it == groups.end()) return {};
  std::vector<const T*> members = std::move(it->second);
  groups.erase(it);
  return members;
}

bool StartsWithBlank(std::string_view text) {
  return !text.empty() && static_cast<unsigned char>(text.front()) <= ' ';
}

class TXmlModelWriter {
 public:
  explicit TXmlModelWriter(std::string& out) : m_Out(out) {}

  void Write(const TModel& model, std::string_view header);
  // The base and described elements of one object.
  template <class T>
  void BaseAndFields(const T& o) {
    Base(o);
    Fields(o);
  }

 private:
  std::string& m_Out;

  void EndLine() { m_Out += "\r\n"; }
  void Line(std::string_view text) {
    m_Out += text;
    EndLine();
  }
  void Open(std::string_view name) {
    m_Out += '<';
    m_Out += name;
    m_Out += '>';
  }
  void Close(std::string_view name) {
    m_Out += "</";
    m_Out += name;
    m_Out += '>';
  }
  void OpenLine(std::string_view name) {
    Open(name);
    EndLine();
  }
  void CloseLine(std::string_view name) {
    Close(name);
    EndLine();
  }

  void AppendInt(long long value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_Out.append(buffer, result.ptr);
  }
  void AppendEscaped(std::string_view text) {
    for (char c : text) {
      switch (c) {
        case '&':
          m_Out += "&amp;";
          break;
        case '<':
          m_Out += "&lt;";
          break;
        case '>':
          m_Out += "&gt;";
          break;
        default:
          m_Out += c;
      }
    }
  }

  // Element values without their line end, for lines that hold several elements.
  void IntValue(std::string_view name, long long value) {
    Open(name);
    AppendInt(value);
    Close(name);
  }
  void PointValue(std::string_view name, const TPoint& p) {
    Open(name);
    IntValue("X", p.X);
    IntValue("Y", p.Y);
    Close(name);
  }

  // One element a line.
  void Int(std::string_view name, long long value) {
    IntValue(name, value);
    EndLine();
  }
  // Colours are 32-bit values written as signed integers, so that every one reads back.
  void Colour(std::string_view name, std::uint32_t value) {
    Int(name, static_cast<std::int32_t>(value));
  }
  void Bool(std::string_view name, bool value) { Int(name, value ? 1 : 0); }
  // An escaped text. The parser drops blanks at the start of a text, so a text that starts
  // with one is written as CDATA, which keeps every character and reads the same way.
  void Text(std::string_view name, std::string_view text) {
    if (StartsWithBlank(text)) return CData(name, text);
    Open(name);
    AppendEscaped(text);
    Close(name);
    EndLine();
  }
  void CData(std::string_view name, std::string_view text) {
    Open(name);
    m_Out += XmlCData(text);
    Close(name);
    EndLine();
  }
  void Lines(std::string_view name, const TStrings& lines) { CData(name, JoinLines(lines)); }
  void Point(std::string_view name, const TPoint& p) {
    PointValue(name, p);
    EndLine();
  }
  void Points(const std::vector<TPoint>& points, std::string_view name = "POINTS") {
    Open(name);
    for (const TPoint& p : points) PointValue("POINT", p);
    Close(name);
    EndLine();
  }
  void Variables(const TListVars& vars) { Lines("VARIABLES", vars.StoredLines()); }
  void Ids(std::string_view container, std::string_view item,
           const std::vector<std::int32_t>& ids) {
    OpenLine(container);
    for (std::int32_t id : ids) Int(item, id);
    CloseLine(container);
  }

  void Base(const TBase& o) {
    Text("NAME", o.Name);
    Int("ID", o.ID);
    Text("GUID", o.GuidText());
  }

  // The element of one described field.
  void Field(const TFieldInfo& f, TFieldConstRef value);
  // The described fields of an object, in description order.
  template <class T>
  void Fields(const T& o) {
    for (const TField<T>& f : T::Fields().All())
      if (f.WrittenToXml()) Field(f, f.Ref(o));
  }

  void Properties(const TModel& m);
  void Submodels(const TModel& m);
  void Entities(const TModel& m);
  void Dfd(const TModel& m);

  // An object as its element: the opening tag, the base and own elements, the closing tag.
  template <class T>
  void Item(const T& o) {
    OpenLine(o.XmlTag());
    Base(o);
    Fields(o);
    CloseLine(o.XmlTag());
  }
  template <class T>
  void Block(std::string_view tag, const TListOf<T>& list) {
    OpenLine(tag);
    for (const T* o : list) Item(*o);
    CloseLine(tag);
  }
};

void TXmlModelWriter::Write(const TModel& model, std::string_view header) {
  // A rough size per object keeps the buffer from growing step by step.
  m_Out.reserve(m_Out.size() + 4096 + 1100 * static_cast<std::size_t>(model.Attributes.Count()) +
                1500 * static_cast<std::size_t>(model.Entities.Count() + model.Relations.Count()));
  Line(header);
  OpenLine("MODEL");
  Properties(model);
  OpenLine("ERD");
  Submodels(model);
  Block("DICTTYPES", model.DictTypes);
  Entities(model);
  OpenLine("TRIGGERS");
  for (const TTrigger* t : model.Triggers)
    if (t->EntityId == 0) Item(*t);
  CloseLine("TRIGGERS");
  Block("TEXTOBJECTS", model.TextObjects);
  Block("USERS", model.Users);
  Block("USERROLES", model.UserRoles);
  Block("USERROLEUSERS", model.UserRoleUsers);
  Block("USERPERMISSIONS", model.UserPermissions);
  Block("TEXTES", model.FreeTexts);
  Block("STAMPS", model.Stamps);
  Block("LISTTRIGGERS", model.Triggers);
  CloseLine("ERD");
  Dfd(model);
  CloseLine("MODEL");
}

void TXmlModelWriter::Properties(const TModel& m) {
  Open("PROPERTIES");
  for (const TField<TModel>& f : TModel::Fields().All()) {
    // The file version is not described (a model without one writes the current version);
    // it comes between VERSION and CREATED.
    if (f.XmlTag == "CREATED")
      Text("FILEVERSION", m.FileVersion.empty() ? kCurrentXmlFileVersion : m.FileVersion);
    if (f.WrittenToXml()) Field(f, f.Ref(m));
  }
  CloseLine("PROPERTIES");
}

void TXmlModelWriter::Submodels(const TModel& m) {
  auto items = GroupBy(m.SubmodItems, [](const Tsubmod_item& i) { return i.SubmodelId; });
  OpenLine("SUBMODELS");
  for (const TSubmodel* s : m.Submodels) {
    OpenLine("SUBMODEL");
    OpenLine("PROPERTIES");
    Base(*s);
    Fields(*s);
    CloseLine("PROPERTIES");
    OpenLine("SUBMODELITEMS");
    for (const Tsubmod_item* i : Take(items, s->ID)) Item(*i);
    CloseLine("SUBMODELITEMS");
    CloseLine("SUBMODEL");
  }
  CloseLine("SUBMODELS");
}

void TXmlModelWriter::Entities(const TModel& m) {
  auto attributes = GroupBy(m.Attributes, [](const TAttribute& a) { return a.EntityId; });
  auto keys = GroupBy(m.AlterKeys, [](const TAlterKey& k) { return k.EntityId; });
  auto keyItems = GroupBy(m.AlterKeyItems, [](const TAlterKeyItem& i) { return i.AlterKeyId; });
  auto relations = GroupBy(m.Relations, [](const TRelace& r) { return r.ParentEntityId; });
  auto indexes = GroupBy(m.Indexes, [](const TIndex& i) { return i.EntityId; });
  auto indexItems = GroupBy(m.IndexItems, [](const TIndex_Item& i) { return i.IndexId; });
  auto triggers = GroupBy(m.Triggers, [](const TTrigger& t) { return t.EntityId; });

  OpenLine("ENTITIES");
  for (const TEntity* e : m.Entities) {
    OpenLine("ENTITY");
    Base(*e);
    Fields(*e);
    OpenLine("ATTRIBUTES");
    for (const TAttribute* a : Take(attributes, e->ID)) Item(*a);
    CloseLine("ATTRIBUTES");
    for (const TAlterKey* k : Take(keys, e->ID)) {
      OpenLine("ALTERKEY");
      Base(*k);
      Fields(*k);
      for (const TAlterKeyItem* i : Take(keyItems, k->ID)) Item(*i);
      CloseLine("ALTERKEY");
    }
    OpenLine("RELATIONS");
    for (const TRelace* r : Take(relations, e->ID)) Item(*r);
    CloseLine("RELATIONS");
    OpenLine("INDEXES");
    for (const TIndex* x : Take(indexes, e->ID)) {
      OpenLine("INDEX");
      Base(*x);
      Fields(*x);
      for (const TIndex_Item* i : Take(indexItems, x->ID)) Item(*i);
      CloseLine("INDEX");
    }
    CloseLine("INDEXES");
    OpenLine("TRIGGERS");
    // Triggers without an entity (ENTITYID 0) have their own block, even when a damaged
    // file holds an entity of identifier 0.
    if (e->ID != 0)
      for (const TTrigger* t : Take(triggers, e->ID))
        if (t->Type == ttTrigger) Item(*t);
    CloseLine("TRIGGERS");
    CloseLine("ENTITY");
  }
  CloseLine("ENTITIES");
}

// Processes nest inside the process whose level they belong to; each level then lists its
// terminators, data stores and flows. The walk keeps its own stack, so a deep hierarchy
// cannot exhaust the call stack, and visits every process once, so a cycle of levels ends.
// Objects on a level that the walk from the top never reaches (their process is missing or
// part of a cycle) are written at the top level, where the reader finds them as well.
void TXmlModelWriter::Dfd(const TModel& m) {
  auto processes = GroupBy(m.Processes, [](const TProcess& p) { return p.ProcessId; });
  auto terminators = GroupBy(m.Terminators, [](const TTerminator& t) { return t.ProcessId; });
  auto stores = GroupBy(m.DataStores, [](const TDataStore& s) { return s.ProcessId; });
  auto flows = GroupBy(m.DataFlows, [](const TDataFlow& f) { return f.ProcessId; });
  std::unordered_set<const TProcess*> written;
  std::unordered_set<std::int32_t> levelsWritten;

  auto writeLevelObjects = [&](std::int32_t level) {
    levelsWritten.insert(level);
    for (const TTerminator* t : Members(terminators, level)) Item(*t);
    for (const TDataStore* s : Members(stores, level)) Item(*s);
    for (const TDataFlow* f : Members(flows, level)) Item(*f);
  };
  // One frame per open PROCESS element: the process and the next child process to visit.
  struct TFrame {
    const TProcess* Process;
    std::size_t Next;
  };
  auto writeLevel = [&](std::int32_t top) {
    std::vector<TFrame> stack;
    std::size_t topNext = 0;
    for (;;) {
      std::int32_t level = stack.empty() ? top : stack.back().Process->ID;
      std::size_t& next = stack.empty() ? topNext : stack.back().Next;
      const auto& children = Members(processes, level);
      while (next < children.size() && written.count(children[next])) ++next;
      if (next < children.size()) {
        const TProcess* p = children[next++];
        written.insert(p);
        OpenLine("PROCESS");
        Base(*p);
        Fields(*p);
        stack.push_back({p, 0});
        continue;
      }
      if (!levelsWritten.count(level)) writeLevelObjects(level);
      if (stack.empty()) break;
      stack.pop_back();
      CloseLine("PROCESS");
    }
  };

  OpenLine("DFD");
  writeLevel(0);
  for (const TProcess* p : m.Processes)
    if (!written.count(p)) {
      written.insert(p);
      Item(*p);
    }
  for (const TTerminator* t : m.Terminators)
    if (!levelsWritten.count(t->ProcessId)) Item(*t);
  for (const TDataStore* s : m.DataStores)
    if (!levelsWritten.count(s->ProcessId)) Item(*s);
  for (const TDataFlow* f : m.DataFlows)
    if (!levelsWritten.count(f->ProcessId)) Item(*f);
  CloseLine("DFD");
}

void TXmlModelWriter::Field(const TFieldInfo& f, TFieldConstRef value) {
  const std::string& tag = f.XmlTag;
  std::visit(
      [&](const auto* p) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        switch (f.XmlForm) {
          case TXmlAs::Int:
            if constexpr (std::is_integral_v<V>) return Int(tag, *p);
            break;
          case TXmlAs::Bool:
            if constexpr (std::is_same_v<V, bool>) return Bool(tag, *p != f.InvertedIn(ffXml));
            break;
          case TXmlAs::Colour:
            if constexpr (std::is_same_v<V, std::uint32_t>) return Colour(tag, *p);
            break;
          case TXmlAs::Text:
            if constexpr (std::is_same_v<V, std::string>) return Text(tag, *p);
            break;
          case TXmlAs::CData:
            if constexpr (std::is_same_v<V, std::string>) return CData(tag, *p);
            break;
          case TXmlAs::Lines:
            if constexpr (std::is_same_v<V, TStrings>) return Lines(tag, *p);
            break;
          case TXmlAs::Point:
            if constexpr (std::is_same_v<V, TPoint>) return Point(tag, *p);
            break;
          case TXmlAs::Points:
            if constexpr (std::is_same_v<V, std::vector<TPoint>>) return Points(*p, tag);
            break;
          case TXmlAs::PointsIfAny:
            if constexpr (std::is_same_v<V, std::vector<TPoint>>) {
              if (!p->empty()) Points(*p, tag);
              return;
            }
            break;
          case TXmlAs::Ids:
            if constexpr (std::is_same_v<V, std::vector<std::int32_t>>)
              return Ids(tag, f.XmlItemTag, *p);
            break;
          case TXmlAs::Font:
            if constexpr (std::is_same_v<V, TFont>) return Line(XmlFontElement(*p));
            break;
          case TXmlAs::DateTime:
            if constexpr (std::is_same_v<V, TDateTime>) {
              m_Out += XmlDateTimeElement(tag, *p);
              return EndLine();
            }
            break;
          case TXmlAs::Variables:
            if constexpr (std::is_same_v<V, TListVars>) return Lines(tag, p->StoredLines());
            break;
          case TXmlAs::None:
            break;
        }
        throw std::logic_error("The field " + f.Name + " has no XML form of this kind");
      },
      value);
}

}  // namespace

std::string WriteXmlModel(const TModel& model, std::string_view header) {
  std::string text;
  TXmlModelWriter(text).Write(model, header);
  return text;
}

void WriteXmlModel(const TModel& model, std::ostream& out, std::string_view header) {
  std::string text = WriteXmlModel(model, header);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void AppendXmlObjectFields(std::string& out, const TEntity& object) {
  TXmlModelWriter(out).BaseAndFields(object);
}
void AppendXmlObjectFields(std::string& out, const TAttribute& object) {
  TXmlModelWriter(out).BaseAndFields(object);
}
void AppendXmlObjectFields(std::string& out, const TRelace& object) {
  TXmlModelWriter(out).BaseAndFields(object);
}
void AppendXmlObjectFields(std::string& out, const TAlterKey& object) {
  TXmlModelWriter(out).BaseAndFields(object);
}
void AppendXmlObjectFields(std::string& out, const TAlterKeyItem& object) {
  TXmlModelWriter(out).BaseAndFields(object);
}
void AppendXmlObjectFields(std::string& out, const TIndex& object) {
  TXmlModelWriter(out).BaseAndFields(object);
}
void AppendXmlObjectFields(std::string& out, const TIndex_Item& object) {
  TXmlModelWriter(out).BaseAndFields(object);
}
