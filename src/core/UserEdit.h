#pragma once
// A user editor: a typed custom property offered for one kind of object. The value lives
// in that object's user variables under the editor's Name.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

// Kinds of value of a user editor (other kinds have no default).
constexpr std::uint8_t ueText = 0;
constexpr std::uint8_t ueBoolean = 1;
constexpr std::uint8_t ueText2 = 2;

// Kinds of object a user editor applies to; any other value means the model itself.
constexpr std::uint8_t ueModel = 0;
constexpr std::uint8_t ueEntity = 2;
constexpr std::uint8_t ueAttribute = 3;
constexpr std::uint8_t ueIndex = 4;
constexpr std::uint8_t ueRelationship = 5;
constexpr std::uint8_t ueUserType = 6;
constexpr std::uint8_t ueAlterKey = 7;
constexpr std::uint8_t ueToDo = 8;

class TUserEdit : public TDescribed<TUserEdit, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::string Caption;
  std::string PackageGUID;
  std::uint8_t Type = ueText;
  std::uint8_t Level = ueModel;
  std::string Default;
  std::int32_t Ord = 0;
  std::int32_t Length = 0;
  bool Enabled = true;
  // The choices offered.
  std::string Items;

  const char* XmlTag() const override { return "USEREDIT"; }
  std::string GetInterfaceName() const override { return "IUserEditor"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TUserEdit>& Fields();

 protected:
  void DefineMembers() override;
};
