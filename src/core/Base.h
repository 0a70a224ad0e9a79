#pragma once
// TBase: the base of every model object. It carries the identifier (unique within its own
// list), the name, a GUID, an ordinal and the object's user variables, refers back to its
// model, and publishes itself to scripts. TBase2 is the base of the lighter objects.

#include <cstdint>
#include <string>

#include "core/VarsAutomation.h"
#include "platform/Guid.h"

class TModel;

// Edit states of an object inside an open edit dialog.
constexpr std::uint8_t esUntouched = 0;
constexpr std::uint8_t esAdded = 1;
constexpr std::uint8_t esRemoved = 2;
constexpr std::uint8_t esRemovedAdded = 3;
constexpr std::uint8_t esModified = 4;

class TBase : public TVarsAutomation {
 public:
  explicit TBase(TModel* model);
  ~TBase() override = default;

  std::int32_t ID = 0;
  std::uint8_t EditState = esUntouched;
  std::string Name;
  TGuid GUID;
  std::int32_t Order = 0;
  TListVars UserVariables;
  TModel* Model = nullptr;  // not owned

  // False for objects that may not be used (data types and user types without a name).
  virtual bool IsValid() const { return true; }
  // Copies ID, Name, Order, GUID and the user variables; kinds extend it with their fields.
  virtual void Assign(const TBase& source);
  // True when the stored fields are equal (the base compares ID and Name exactly).
  virtual bool SameAs(const TBase& other) const;
  // The name used in scripts and diagrams for this kind (table name, column name, ...).
  virtual std::string GetPhysicalName() const { return Name; }
  virtual std::string GetDisplayName() const { return GetPhysicalName(); }
  // Hooks run after reading from and before writing to a file.
  virtual void AfterRead() {}
  virtual void BeforeWrite() {}
  // The kind's XML element name, such as "ENTITY".
  virtual const char* XmlTag() const = 0;
  // Names equal after trimming and ignoring case.
  virtual bool SameName(const TBase& a, const TBase& b) const;
  virtual bool SameDisplayName(const TBase& a, const TBase& b) const;
  // The user editors that apply to this kind of object.
  virtual int CountUserEditors();
  virtual Variant UserEditors(int index);
  // True for full automation objects; the lighter TBase2 objects answer false.
  virtual bool IsFullAutomationObject() const { return true; }
  // Dynamic members beyond the member table: a member number, or -1.
  virtual DISPID FindDynamicMember(const std::string& /*name*/) { return -1; }
  virtual HRESULT InvokeDynamicMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                                      Variant* result);

  // The GUID in the registry text form.
  std::string GuidText() const { return GuidToString(GUID); }
  void MarkAdded() { EditState = esAdded; }
  void MarkModified() {
    if (EditState != esAdded) EditState = esModified;
  }
  bool IsRemoved() const { return EditState == esRemoved || EditState == esRemovedAdded; }

  // True while the model's script read-only switch is on.
  bool ScriptReadOnly() const;
  // Raises "Readonly property" while the script read-only switch is on.
  void CheckWritable() const;

 protected:
  void DefineMembers() override;
  HRESULT LookupMember(const std::vector<std::string>& names, DISPID& dispId) override;
  HRESULT InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                       Variant* result) override;
};

class TBase2 : public TBase {
 public:
  using TBase::TBase;
  bool IsFullAutomationObject() const override { return false; }
  HRESULT Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                 ExcepInfo* excepInfo) override;
};
