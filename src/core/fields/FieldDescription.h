#pragma once
// TFieldDescription<T>: the stored fields of one kind of model object, each listed once with
// everything the program does with it: its member; its XML element (older names read as
// well, how the value is written); its binary tag and encoding; its script member (name,
// value form, read-only or protected); whether its value is inverted in a format; whether
// Assign copies it and SameAs compares it. A field lacking a format's name is absent from
// that format. Core keeps only plain data here: the file layer (XML reader and writer,
// binary record formats) and the script members (core/automation/FieldMembers.h) read it.
//
//   const TFieldDescription<TUser>& TUser::Fields() {
//     static const TFieldDescription<TUser> fields = [] {
//       TFieldDescription<TUser> d;
//       d.Add("UserName", &TUser::UserName).Xml("USERNAME").Binary(1000).Script();
//       d.Add("Generate", &TUser::Generate).Xml("GENERATE").Binary(1002).Script();
//       return d;
//     }();
//     return fields;
//   }
//
// A field may name a member of a nested record of the kind:
//   d.Add("Zoom", &TSubmodel::Display, &TDisplaySettings::Zoom).Xml("ZOOM");
//
// Fields are listed in the order of the XML file (kinds it does not keep: of the binary file).
// Where the binary file or the script members keep another order, BinaryOrder and
// ScriptOrder name it; members that are no plain field (computed values, item lists) stay
// hand-written beside the described ones (core/automation/FieldMembers.h).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Base.h"
#include "core/fields/FieldForms.h"
#include "core/fields/FieldTypes.h"

// One described field without its member: what the formats and the script members read.
struct TFieldInfo {
  // The member's name, for messages and tests.
  std::string Name;
  // XML: the element written and read, older names read as well, an element read with the
  // opposite sense of a field inverted in XML, and the item elements of Ids.
  std::string XmlTag;
  std::vector<std::string> XmlOldTags;
  std::string XmlPlainTag;
  std::string XmlItemTag;
  TXmlAs XmlForm = TXmlAs::None;
  // An element of older files: read, no longer written.
  bool XmlNotWritten = false;
  std::uint16_t BinaryTag = 0;
  TBinaryAs BinaryForm = TBinaryAs::None;
  std::string ScriptName;
  // A second script name of the same member, declared right after it.
  std::string ScriptAliasName;
  TScriptAs ScriptForm = TScriptAs::None;
  bool ScriptReadOnly = false;
  // A setter that raises "Readonly property" while the model's script read-only switch is on.
  bool ScriptProtected = false;
  // TFieldFormat bits of the formats that keep a boolean inverted.
  std::uint8_t Inverted = 0;
  bool Copied = true;
  bool Compared = true;
  // Reading rebuilds it from other fields (AfterRead, or BeforeWrite on reading XML) where a
  // format does not carry it.
  bool RebuiltAfterRead = false;

  bool InXml() const { return !XmlTag.empty(); }
  bool WrittenToXml() const { return InXml() && !XmlNotWritten; }
  bool InBinary() const { return BinaryTag != 0; }
  bool InScript() const { return !ScriptName.empty(); }
  bool InvertedIn(TFieldFormat format) const { return (Inverted & format) != 0; }
  // The KVST code of the script member's value.
  std::uint16_t ScriptType() const;
};

// A described field with its member, and the setters that describe it.
template <class T>
struct TField : TFieldInfo {
  // The member; for a member of a nested record, a null member pointer that only carries
  // the field's type, and Access reaches the field.
  TFieldMember<T> Member;
  std::function<TFieldRef(T&)> Access;

  // The field of one object.
  TFieldRef Ref(T& object) const {
    if (Access) return Access(object);
    return std::visit([&object](auto member) -> TFieldRef { return &(object.*member); }, Member);
  }
  TFieldConstRef Ref(const T& object) const {
    if (Access)
      return std::visit([](auto* p) -> TFieldConstRef { return p; },
                        Access(const_cast<T&>(object)));
    return std::visit([&object](auto member) -> TFieldConstRef { return &(object.*member); },
                      Member);
  }

  // The XML element, with the older names it is read by as well.
  TField& Xml(std::string tag, std::initializer_list<const char*> oldTags = {}) {
    XmlTag = std::move(tag);
    XmlOldTags.assign(oldTags.begin(), oldTags.end());
    return *this;
  }
  TField& XmlAs(TXmlAs as) {
    XmlForm = as;
    return *this;
  }
  // Read from older files, no longer written.
  TField& XmlReadOnly() {
    XmlNotWritten = true;
    return *this;
  }
  // An element read with the opposite sense (the older, not inverted name of a field).
  TField& XmlPlain(std::string tag) {
    XmlPlainTag = std::move(tag);
    return *this;
  }
  // The element of each identifier of an Ids field.
  TField& XmlItems(std::string tag) {
    XmlItemTag = std::move(tag);
    return *this;
  }
  // The binary tag, encoded as the member's type is unless told otherwise.
  TField& Binary(std::uint16_t tag) {
    BinaryTag = tag;
    return *this;
  }
  TField& Binary(std::uint16_t tag, TBinaryAs as) {
    BinaryForm = as;
    return Binary(tag);
  }
  // The script member; without a name, the field's.
  TField& Script(std::string name = {}) {
    ScriptName = name.empty() ? Name : std::move(name);
    return *this;
  }
  TField& Script(std::string name, TScriptAs as) {
    ScriptForm = as;
    return Script(std::move(name));
  }
  TField& ScriptAlias(std::string name) {
    ScriptAliasName = std::move(name);
    return *this;
  }
  TField& ReadOnly() {
    ScriptReadOnly = true;
    return *this;
  }
  TField& Protected() {
    ScriptProtected = true;
    return *this;
  }
  // Formats (TFieldFormat bits) that keep the boolean inverted.
  TField& Invert(std::uint8_t formats) {
    Inverted = formats;
    return *this;
  }
  TField& NotCopied() {
    Copied = false;
    return *this;
  }
  TField& NotCompared() {
    Compared = false;
    return *this;
  }
  TField& Rebuilt() {
    RebuiltAfterRead = true;
    return *this;
  }
};

template <class T>
class TFieldDescription {
 public:
  // Adds a field of T or of one of its bases; its forms are those of its type until told.
  template <class M, class C>
  TField<T>& Add(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "a member of the kind or of its base");
    TField<T> f;
    f.Name = std::move(name);
    f.Member = static_cast<M T::*>(member);
    f.XmlForm = DefaultXmlAs<M>();
    f.BinaryForm = DefaultBinaryAs<M>();
    f.ScriptForm = DefaultScriptAs<M>();
    m_Fields.push_back(std::move(f));
    return m_Fields.back();
  }
  // Adds a field that is a member of a nested record of T (or of its base).
  template <class M, class S, class C>
  TField<T>& Add(std::string name, S C::*record, M S::*member) {
    static_assert(std::is_base_of_v<C, T>, "a record of the kind or of its base");
    TField<T>& f = Add(std::move(name), static_cast<M T::*>(nullptr));
    f.Access = [outer = static_cast<S T::*>(record), member](T& object) -> TFieldRef {
      return &((object.*outer).*member);
    };
    return f;
  }
  // The object's user variables, in the formats its description names. TBase copies them,
  // and SameAs leaves them out.
  TField<T>& Variables() {
    return Add("UserVariables", &TBase::UserVariables).NotCopied().NotCompared();
  }
  // A binary tag of older files that no field carries: its value (of so many bytes) is
  // read and dropped.
  void SkippedBinary(std::uint16_t tag, std::size_t bytes) { m_Skipped.push_back({tag, bytes}); }
  struct TSkipped {
    std::uint16_t Tag;
    std::size_t Bytes;
  };
  const std::vector<TSkipped>& SkippedBinaryTags() const { return m_Skipped; }

  // The binary write order by tag: the tags listed first (a tag listed twice is written
  // twice), then the other binary fields in description order.
  void BinaryOrder(std::vector<std::uint16_t> tags) { m_BinaryOrder = std::move(tags); }
  // The declaration order of the script members by name, likewise.
  void ScriptOrder(std::vector<std::string> names) { m_ScriptOrder = std::move(names); }

  // Every field in description (XML) order.
  const std::vector<TField<T>>& All() const { return m_Fields; }

  std::vector<const TField<T>*> InBinaryOrder() const {
    return Ordered(
        m_BinaryOrder,
        [](const TField<T>& f, std::uint16_t tag) { return f.InBinary() && f.BinaryTag == tag; },
        &TFieldInfo::InBinary);
  }
  std::vector<const TField<T>*> InScriptOrder() const {
    return Ordered(
        m_ScriptOrder,
        [](const TField<T>& f, const std::string& name) {
          return f.InScript() && f.ScriptName == name;
        },
        &TFieldInfo::InScript);
  }

  // Copies the copied fields.
  void Copy(T& target, const T& source) const {
    for (const TField<T>& f : m_Fields)
      if (f.Copied) CopyFieldValue(f.Ref(target), f.Ref(source));
  }
  // Copies the copied fields when the source is of kind T (after the base's Assign).
  void Copy(T& target, const TBase& source) const {
    if (const auto* s = dynamic_cast<const T*>(&source)) Copy(target, *s);
  }
  // True when other is of kind T and every compared field is equal (the base's SameAs
  // compares the rest).
  bool Same(const T& self, const TBase& other) const {
    const auto* o = dynamic_cast<const T*>(&other);
    if (!o) return false;
    for (const TField<T>& f : m_Fields)
      if (f.Compared && !SameFieldValue(f.Ref(self), f.Ref(*o))) return false;
    return true;
  }

 private:
  template <class Key, class Match>
  std::vector<const TField<T>*> Ordered(const std::vector<Key>& keys, Match match,
                                        bool (TFieldInfo::*present)() const) const {
    std::vector<const TField<T>*> out;
    std::vector<bool> listed(m_Fields.size(), false);
    for (const Key& key : keys) {
      std::size_t i = 0;
      while (i < m_Fields.size() && !match(m_Fields[i], key)) ++i;
      if (i == m_Fields.size()) throw std::logic_error("An order names no described field");
      listed[i] = true;
      out.push_back(&m_Fields[i]);
    }
    for (std::size_t i = 0; i < m_Fields.size(); ++i)
      if (!listed[i] && (m_Fields[i].*present)()) out.push_back(&m_Fields[i]);
    return out;
  }

  std::vector<TField<T>> m_Fields;
  std::vector<std::uint16_t> m_BinaryOrder;
  std::vector<TSkipped> m_Skipped;
  std::vector<std::string> m_ScriptOrder;
};
