#pragma once
// Lists of script-defined objects: the "ObjectLists" factory of a run (TCustomListFactory)
// makes custom lists (TCustomList), each of which defines properties and makes custom
// objects (TCustomObject) that carry one value per property. Objects and lists a script
// removed stay alive until their factory goes, so a reference the script still holds
// never dangles.
//
//   TCustomListFactory lists;
//   engine.AddNamedItem("ObjectLists", &lists, false);
//   // script: var l = ObjectLists.New(); l.DefineProperty("n", 2); l.New().n = 3; l.Sort("n");

#include <memory>
#include <string>
#include <vector>

#include "script/kvao/KVAO.h"

// Property kinds.
enum TCustomPropertyKind : int { cpText = 0, cpBoolean = 1, cpInteger = 2, cpObject = 5 };

struct TCustomProperty {
  std::string Name;
  DISPID Id = 0;
  int Kind = cpText;
};

// Only its properties are visible, by name (trimmed, any letter case), with the
// definitions' identifiers as DISPIDs.
class TCustomObject : public TKVAO2 {
 public:
  static constexpr const char* kMsgInvalidType = "Invalid data type";
  static constexpr const char* kMsgInvalidCount = "Invalid number of parameters.";

  explicit TCustomObject(std::vector<TCustomProperty> properties);

  const std::vector<TCustomProperty>& Properties() const { return m_Properties; }
  // The property of a name, or null.
  const TCustomProperty* Property(const std::string& name) const;
  // The value by the property's kind (text, boolean, 32-bit integer, object).
  Variant Value(const TCustomProperty& property) const;
  // KVAO_Exception kMsgInvalidType when the value does not suit the property's kind.
  void SetValue(const TCustomProperty& property, const Variant& value);

 protected:
  void DefineMembers() override {}
  HRESULT LookupMember(const std::vector<std::string>& names, DISPID& dispId) override;
  HRESULT InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                       Variant* result) override;

 private:
  std::vector<TCustomProperty> m_Properties;
  std::vector<Variant> m_Values;  // one per property
};

class TCustomList : public TKVAO2 {
 public:
  static constexpr DISPID kFirstPropertyId = 4005;
  static constexpr const char* kMsgSortFieldMissing = "Field for sorting not found";
  static constexpr const char* kMsgSortFieldType = "Field %s% has an incorrect type for sorting";

  TCustomList() = default;
  ~TCustomList() override;

  std::string Name;
  bool CaseSensitive = false;
  bool Descending = false;

  void DefineProperty(const std::string& name, int kind);
  TCustomObject& New();
  int Count() const { return static_cast<int>(m_Objects.size()); }
  TCustomObject* Object(int index) const;
  // The first object whose text property equals the text, or -1.
  int Find(const std::string& property, const std::string& text) const;
  // The first object whose integer property equals the number, or 0 when none does.
  int Find(const std::string& property, std::int32_t number) const;
  void Sort(const std::string& property);
  void Delete(int index);
  // Removes all objects and property definitions.
  void Clear();

 protected:
  void DefineMembers() override;

 private:
  std::vector<TCustomProperty> m_Properties;
  DISPID m_NextId = kFirstPropertyId;
  std::vector<TCustomObject*> m_Objects;
  std::vector<std::unique_ptr<TCustomObject>> m_Owned;  // every object made, removed or not
};

class TCustomListFactory : public TKVAO2 {
 public:
  TCustomListFactory() = default;
  ~TCustomListFactory() override;

  TCustomList& New();
  int Count() const { return static_cast<int>(m_Lists.size()); }
  TCustomList* List(int index) const;
  // The list whose Name equals the name exactly, or null.
  TCustomList* GetList(const std::string& name) const;
  // Forgets all lists; they live on until the factory goes.
  void Clear() { m_Lists.clear(); }

 protected:
  void DefineMembers() override;

 private:
  std::vector<TCustomList*> m_Lists;
  std::vector<std::unique_ptr<TCustomList>> m_Owned;
};
