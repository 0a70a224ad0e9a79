#pragma once
// User variables: named string, boolean or integer values attached to every model object,
// the model and every database definition. Stored as text lines "name value" and parsed
// lazily on first use; Store writes the parsed values back to text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/tools.h"
#include "platform/VeltrandError.h"
#include "script/kvao/Variant.h"

// Kinds of a user variable.
constexpr std::uint8_t vtString = 0;
constexpr std::uint8_t vtBoolean = 1;
constexpr std::uint8_t vtInteger = 2;

// Member numbers by which scripts reach user variables: the variable at index i answers
// kFirstVariableMember + i.
constexpr DISPID kFirstVariableMember = 3003;
constexpr DISPID kLastVariableMember = 4003;

class TVariable {
 public:
  std::int32_t Number = 0;
  std::uint8_t VarType = vtString;
  std::string Value;  // booleans: "-1" true, "0" false
  std::string Name;
};

class TListVars {
 public:
  TListVars() = default;
  TListVars(const TListVars& other) : Lines(other.StoredLines()) {}
  TListVars& operator=(const TListVars& other);

  // The stored form; valid while not parsed (call Store, or use StoredLines, to refresh).
  TStrings Lines;

  bool Parsed() const { return m_Parsed; }
  void ParseLines();
  // Writes the variables back to Lines and clears Parsed.
  void Store();
  // The stored form of the current values, without changing state.
  TStrings StoredLines() const;

  int Count();
  TVariable& Item(int index);
  int IndexOf(const std::string& name);
  bool Exists(const std::string& name) { return IndexOf(name) >= 0; }
  TVariable* Find(const std::string& name);
  // Find with the name's key (TextKey(name)) made by the caller, who looks one name up in
  // several lists.
  TVariable* FindKeyed(const std::string& name, const std::string& key);

  void SetString(const std::string& name, const std::string& value);
  void SetInteger(const std::string& name, long long value);
  void SetBoolean(const std::string& name, bool value);

  std::string GetString(const std::string& name);
  std::optional<std::string> GetStringEx(const std::string& name);
  // Raises EVariableError "Variable %s is not of numeric type." for a non-integer value.
  long long GetInteger(const std::string& name);
  std::optional<long long> GetIntegerEx(const std::string& name);
  bool GetBoolean(const std::string& name);
  std::optional<bool> GetBooleanEx(const std::string& name);
  // The value typed by its kind: string, boolean or integer.
  Variant GetVariant(const std::string& name);

  // Copies the other list's stored lines; the copy is parsed on first use.
  void Assign(const TListVars& other) { *this = other; }

  // Script access: the member number of a name, or -1.
  DISPID MemberNumberOf(const std::string& name);
  // Reads or writes the variable of a member number (kFirstVariableMember + index).
  // Raises KVAO_Exception "Invalid syntax" for calls that are neither a read with a
  // result place nor a put of an integer, string or boolean.
  void InvokeVariable(DISPID member, std::uint16_t flags, const DispParams& params,
                      Variant* result);

 private:
  TVariable& Append(const std::string& name, std::uint8_t type, std::string value);
  static std::string LineOf(const TVariable& v) { return v.Name + " " + v.Value; }

  std::vector<TVariable> m_Items;
  // Position of the first variable of each key, kept beside m_Items while parsed (names
  // are not renamed once added, so the first match of a name never changes).
  std::unordered_map<std::string, std::size_t> m_Index;
  bool m_Parsed = false;
  std::int32_t m_LastNumber = 0;
};

class EVariableError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};
